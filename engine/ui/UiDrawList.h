#pragma once
// What the renderer draws of the UI in one frame: every visible graphic of the enabled canvases,
// bottom first (canvas batches in drawing order, then hierarchy order within a batch).
//
// Images come as triangles in world space (for overlay canvases world units are screen pixels,
// so the renderer draws them with a pixel projection; camera and world canvases use the camera's
// view). uv (0,0) is the sprite's top-left pixel, matching Sprite::pixels rows. Colours already
// hold the tint and the group opacity. Texts come as a rectangle with runs for the renderer to
// lay out; soft masks as a dark quad with the hole to keep out of it (a stencil).
#include <array>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

class Graphic;

struct UiVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct UiDrawItem {
    enum class Kind { Image, Text, SoftMask };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    const Canvas* batch = nullptr;
    Canvas::RenderMode renderMode = Canvas::RenderMode::Overlay;
    const GameObject* camera = nullptr;  // none for overlay batches

    Color color;                      // with tint and group opacity
    std::array<Vec3, 4> corners{};    // world: lower-left, upper-left, upper-right, lower-right
    std::array<Vec2, 4> screenCorners{};
    bool clipped = false;
    Rect clip;                        // screen pixels, when clipped

    // Image and soft mask: triangles in UiDrawList::vertices().
    SpritePtr sprite;                 // none: plain colour
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;

    // Text: the text's own runs (Text::currentRuns), drawn in their colours times runTint, whose
    // alpha also carries the group opacity (runColor). Valid while the list is.
    const std::vector<Text::Run>* runs = nullptr;
    Color runTint;
    float fontSize = 0;               // canvas units
    float pixelsPerUnit = 1;          // screen pixels per canvas unit
    Mat4 localToWorld{1};
    Rect localRect;

    // The colour a run is drawn in.
    Color runColor(const Color& base) const {
        return {base.r * runTint.r, base.g * runTint.g, base.b * runTint.b, base.a * runTint.a * runAlpha};
    }
    float runAlpha = 1;
    // The runs in the colours they are drawn in.
    std::vector<Text::Run> tintedRuns() const;

    // Soft mask hole.
    bool hasHole = false;
    std::array<Vec3, 4> holeCorners{};
    Rect holeScreen;
    float softnessPixels = 0;
};

class UiDrawList {
public:
    // Rebuilds the list from the current world's canvases.
    void build();
    const std::vector<UiDrawItem>& items() const { return items_; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    // Geometry of one image in its rectangle's local space, appended to `out` as triangles.
    static void imageTriangles(const class Image& image, const Rect& rect, const Color& color, std::vector<UiVertex>& out);

private:
    std::vector<UiDrawItem> items_;
    std::vector<UiVertex> vertices_;
    std::vector<Canvas*> order_;  // the canvases in drawing order, kept with its capacity
};

}  // namespace engine
