#pragma once
// Draws the UI draw list over the 3D view: image triangles (sprites or plain colour), text laid
// out through the glyph atlas, soft masks (a dark layer whose hole is cut with the stencil and
// feathered), each clipped by its rectangular masks. Everything becomes screen pixels: overlay
// canvases already are, camera and world canvases are projected through their camera.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlUiBatch.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/TextLayoutCache.h"
#include "engine/math/Math.h"

namespace engine {

// Declared only: the UI headers stay out of the files that see the render model's types.
class GameObject;
class Sprite;
class UiDrawList;
struct CameraLens;
struct UiDrawItem;

class GlUiRenderer {
public:
    GlUiRenderer(GlUiBatch& batch, GlyphAtlas& atlas);
    ~GlUiRenderer();

    // Builds the world's UI draw list and draws it into the bound framebuffer of this size.
    void render(int width, int height);
    // The same in two halves: build the list, then draw it. Between them, hidesScene tells whether
    // the list has an opaque item over the whole target, so nothing drawn before the UI shows.
    void build();
    bool hidesScene(int width, int height) const;
    void drawBuilt(int width, int height);
    // Draws a list already built.
    void draw(const UiDrawList& list, int width, int height);
    // Builds the world's UI draw list and lays out its texts without drawing anything: the atlas
    // gets the glyphs, in the order, that drawing the list would have given it.
    void layOutTexts();
    // Items drawn in the last frame.
    int itemsDrawn() const { return items_; }

private:
    void drawImage(const UiDrawList& list, const UiDrawItem& item);
    void drawText(const UiDrawItem& item);
    // The text of `item` laid out in raster pixels (the font's size on screen); false when it
    // shows nothing.
    struct PlacedText {
        const TextBlock* block = nullptr;
        float unitsPerPixel = 1;
    };
    bool layOut(const UiDrawItem& item, PlacedText& out);
    void drawSoftMask(const UiDrawList& list, const UiDrawItem& item);
    void applyClip(const UiDrawItem& item);
    Vec2 toScreen(const UiDrawItem& item, const Vec3& world);
    void newLensPass();
    const GlTexture* spriteTexture(const Sprite& sprite);
    const std::string& fontPath(const std::string& name);

    struct SpriteEntry {
        std::unique_ptr<GlTexture> texture;
        long long lastUsed = 0;
    };
    GlUiBatch& batch_;
    GlyphAtlas& atlas_;
    std::unique_ptr<UiDrawList> list_;
    std::unordered_map<uint64_t, SpriteEntry> sprites_;
    // The cameras' lenses, taken again in each pass over the list (the entries stay, so a pass
    // over the same cameras allocates nothing).
    struct LensEntry {
        std::unique_ptr<CameraLens> lens;
        long long pass = -1;
    };
    std::unordered_map<const GameObject*, LensEntry> lenses_;
    long long lensPass_ = 0;
    TextLayoutCache layouts_;
    std::unordered_map<std::string, std::string> fontPaths_;  // a text's font name -> its file
    long long frame_ = 0;
    int items_ = 0;
};

}  // namespace engine
