#pragma once
// The shapes of UI images in their rectangle's local space: simple, sliced (nine patches with
// unstretched borders) and filled (horizontal, vertical, radial). Texture coordinates have v = 0
// at the bottom of the sprite.
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine {

struct UiPolygon {
    // A fan around vertex 0: convex, or at least every edge in sight of vertex 0.
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
};

class UiGeometry {
public:
    static std::vector<UiPolygon> simple(const Rect& r);
    // border: left, bottom, right, top in local units (a sprite's pixels); spriteSize in pixels.
    static std::vector<UiPolygon> sliced(const Rect& r, Vec4 border, Vec2 spriteSize);
    static std::vector<UiPolygon> filled(const Rect& r, Image::FillMethod method, float amount, int origin, bool clockwise);
    // What an image component draws.
    static std::vector<UiPolygon> of(const Image& image);
};

}  // namespace engine
