#pragma once
// Draws the canvases over the 3D view, bottom canvas first: images (simple, sliced, filled),
// plain colour rectangles and text, faded by their groups and clipped by rectangular masks.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlUiBatch.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class Sprite;
class Text;
class World;
struct UiNodeState;
struct UiProjector;

class GlUiRenderer {
public:
    GlUiRenderer(GlUiBatch& batch, GlyphAtlas& atlas) : batch_(batch), atlas_(atlas) {}

    // Draws every canvas of the world into the bound framebuffer of this size.
    void render(World& world, int width, int height);
    // Draws one canvas batch (a root canvas, or a nested one that sorts itself).
    void renderCanvas(Canvas& canvas);
    // Elements drawn in the last render (images and texts with something to show).
    int elementsDrawn() const { return elements_; }

private:
    void drawImage(const Image& image, const UiNodeState& state, const UiProjector& projector);
    void drawText(const Text& text, const UiNodeState& state, const UiProjector& projector);
    const GlTexture* spriteTexture(const Sprite& sprite);
    std::string fontPath(const std::string& name) const;

    struct SpriteEntry {
        std::unique_ptr<GlTexture> texture;
        long long lastUsed = 0;
    };
    GlUiBatch& batch_;
    GlyphAtlas& atlas_;
    std::unordered_map<uint64_t, SpriteEntry> sprites_;
    long long frame_ = 0;
    int elements_ = 0;
};

}  // namespace engine
