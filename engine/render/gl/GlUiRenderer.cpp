#include "engine/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/TextFit.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

constexpr long long kSpriteIdleFrames = 600;  // textures of sprites unseen this long are dropped

}  // namespace

GlUiRenderer::GlUiRenderer(GlUiBatch& batch, GlyphAtlas& atlas)
    : batch_(batch), atlas_(atlas), list_(std::make_unique<UiDrawList>()) {}

GlUiRenderer::~GlUiRenderer() = default;

void GlUiRenderer::render(int width, int height) {
    build();
    drawBuilt(width, height);
}

void GlUiRenderer::build() { list_->build(); }

void GlUiRenderer::drawBuilt(int width, int height) { draw(*list_, width, height); }

bool GlUiRenderer::hidesScene(int width, int height) const {
    // A plain opaque rectangle of a screen canvas, unclipped and square to the screen, that reaches
    // past every edge: its two triangles are all that shows of whatever lies under it.
    const auto& vertices = list_->vertices();
    for (const UiDrawItem& item : list_->items()) {
        if (item.kind != UiDrawItem::Kind::Image || item.sprite || item.clipped || item.camera ||
            item.renderMode != Canvas::RenderMode::Overlay || item.vertexCount != 6)
            continue;
        Vec2 mn(1e30f), mx(-1e30f);
        bool opaque = true;
        for (uint32_t i = 0; i < 6; ++i) {
            const UiVertex& v = vertices[item.firstVertex + i];
            opaque = opaque && v.color.a >= 1.0f;
            mn = glm::min(mn, Vec2(v.position));
            mx = glm::max(mx, Vec2(v.position));
        }
        if (!opaque || mn.x > 0 || mn.y > 0 || mx.x < float(width) || mx.y < float(height)) continue;
        bool square = true;
        for (uint32_t i = 0; i < 6; ++i) {
            const Vec2 p(vertices[item.firstVertex + i].position);
            square = square && (p.x == mn.x || p.x == mx.x) && (p.y == mn.y || p.y == mx.y);
        }
        // The quad's two triangles split it along a diagonal: corners bl, tl, tr and bl, tr, br.
        if (square) {
            const Vec2 a(vertices[item.firstVertex].position), c(vertices[item.firstVertex + 2].position);
            const Vec2 d(vertices[item.firstVertex + 3].position), f(vertices[item.firstVertex + 4].position);
            if (a == d && c == f && a.x != c.x && a.y != c.y) return true;
        }
    }
    return false;
}

void GlUiRenderer::draw(const UiDrawList& list, int width, int height) {
    ++frame_;
    items_ = 0;
    newLensPass();
    if (!list.items().empty()) {
        batch_.begin(width, height, &atlas_);
        for (const UiDrawItem& item : list.items()) {
            applyClip(item);
            switch (item.kind) {
                case UiDrawItem::Kind::Image: drawImage(list, item); break;
                case UiDrawItem::Kind::Text: drawText(item); break;
                case UiDrawItem::Kind::SoftMask: drawSoftMask(list, item); break;
            }
        }
        batch_.end();
    }
    layouts_.endPass();
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > kSpriteIdleFrames) it = sprites_.erase(it);
        else ++it;
    }
}

void GlUiRenderer::newLensPass() {
    ++lensPass_;
    // Cameras unseen for a while (gone with their level) are let go.
    if (lensPass_ % 600 == 0) std::erase_if(lenses_, [&](const auto& kv) { return lensPass_ - kv.second.pass > 600; });
}

Vec2 GlUiRenderer::toScreen(const UiDrawItem& item, const Vec3& world) {
    const GameObject* camera = item.camera;
    // A world canvas that names no camera is seen through the main one.
    if (!camera && item.renderMode == Canvas::RenderMode::World)
        if (Camera* main = Camera::main()) camera = main->gameObject();
    if (!camera) return Vec2(world);
    LensEntry& e = lenses_[camera];
    if (e.pass != lensPass_) {
        if (e.lens) *e.lens = CameraLens::of(*camera);
        else e.lens = std::make_unique<CameraLens>(CameraLens::of(*camera));
        e.pass = lensPass_;
    }
    return Vec2(e.lens->worldToScreen(world));
}

void GlUiRenderer::applyClip(const UiDrawItem& item) {
    if (!item.clipped) {
        batch_.setClip(nullptr);
        return;
    }
    Vec4 r(item.clip.x, item.clip.y, item.clip.width, item.clip.height);
    batch_.setClip(&r);
}

const GlTexture* GlUiRenderer::spriteTexture(const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() < static_cast<size_t>(sprite.width) * sprite.height * 4)
        return nullptr;
    SpriteEntry& e = sprites_[sprite.id];
    e.lastUsed = frame_;
    if (!e.texture) {
        // Rows from the top, as the draw list's uv (0,0) is the top-left pixel.
        e.texture = std::make_unique<GlTexture>();
        e.texture->create(sprite.width, sprite.height, GlTexture::Format::Rgba8, sprite.pixels.data(), false, true);
    }
    return e.texture.get();
}

void GlUiRenderer::drawImage(const UiDrawList& list, const UiDrawItem& item) {
    const GlTexture* texture = item.sprite ? spriteTexture(*item.sprite) : nullptr;
    const auto& vertices = list.vertices();
    GlUiVertex tri[3];
    for (uint32_t i = 0; i + 2 < item.vertexCount; i += 3) {
        for (int k = 0; k < 3; ++k) {
            const UiVertex& v = vertices[item.firstVertex + i + k];
            tri[k] = {toScreen(item, v.position), v.uv, GlUiBatch::pack(v.color), 0};
        }
        batch_.polygon(tri, 3, texture);
    }
    ++items_;
}

const std::string& GlUiRenderer::fontPath(const std::string& name) {
    if (name.empty()) return GlyphAtlas::defaultFontPath();
    auto it = fontPaths_.find(name);
    if (it == fontPaths_.end()) it = fontPaths_.emplace(name, name[0] == '/' ? name : App::contentDir() + "/" + name).first;
    return it->second;
}

void GlUiRenderer::layOutTexts() {
    list_->build();
    newLensPass();
    PlacedText placed;
    for (const UiDrawItem& item : list_->items())
        if (item.kind == UiDrawItem::Kind::Text) layOut(item, placed);
    newLensPass();
    layouts_.endPass();
}

bool GlUiRenderer::layOut(const UiDrawItem& item, PlacedText& out) {
    const Rect& r = item.localRect;
    if (item.fontSize <= 0 || (r.width <= 0 && r.height <= 0)) return false;
    const auto* text = dynamic_cast<const Text*>(item.graphic);
    static const std::string kDefaultFont;
    const std::string& path = fontPath(text ? text->font : kDefaultFont);
    const float fontSize = text && item.runs ? TextFit::fittedSize(atlas_, path, *text, *item.runs, r.size()) : item.fontSize;
    // Screen pixels per local unit from the rectangle as drawn (this also covers camera canvases).
    Vec2 lowerLeft = toScreen(item, item.corners[0]);
    float ppu = 0;
    if (r.width > 0) ppu = glm::length(toScreen(item, item.corners[3]) - lowerLeft) / r.width;
    else ppu = glm::length(toScreen(item, item.corners[1]) - lowerLeft) / r.height;
    if (!(ppu > 0)) return false;
    // Glyphs are rasterised at the size they show on screen (within what the atlas holds).
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), 0, GlyphAtlas::kMaxPixelSize);
    if (pixelSize < GlyphAtlas::kMinPixelSize) return false;  // too small to read
    // Layout pixels per local unit: the raster size over the font size.
    const float layoutPpu = float(pixelSize) / fontSize;
    int font = atlas_.font(path, pixelSize);
    if (!font) return false;
    bool wrap = text ? text->wrap : true;
    Vec2 align = text ? text->alignmentFactor() : Vec2(0.5f, 0.5f);
    float lineSpacing = text ? text->lineSpacing : 1.0f;
    TextLayoutCache::Settings settings;
    settings.font = font;
    settings.pixelSize = pixelSize;
    settings.box = r.size() * layoutPpu;
    settings.align = align;
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    out.block = &layouts_.layout(item.graphic, *item.runs, settings, atlas_);
    out.unitsPerPixel = 1.0f / layoutPpu;
    return true;
}

void GlUiRenderer::drawText(const UiDrawItem& item) {
    PlacedText placed;
    if (!layOut(item, placed)) return;
    const Rect& r = item.localRect;
    const TextBlock& block = *placed.block;
    // Layout ran in pixels of the raster size; map each glyph back into the rectangle.
    const float unitsPerPixel = placed.unitsPerPixel;
    auto screen = [&](Vec2 local) { return toScreen(item, Vec3(item.localToWorld * Vec4(local.x, local.y, 0, 1))); };
    auto glyphs = [&](Vec2 shift, const Color* rim) {
        for (const PlacedGlyph& pg : block.glyphs) {
            const Color color = item.runColor(pg.color);
            if (color.a <= 0.0f) continue;
            Vec2 p0 = r.min() + pg.box.min() * unitsPerPixel + shift;
            Vec2 p1 = r.min() + pg.box.max() * unitsPerPixel + shift;
            const Vec2 corners[4] = {screen(p0), screen({p1.x, p0.y}), screen(p1), screen({p0.x, p1.y})};
            const Glyph& g = *pg.glyph;
            const Vec2 uvs[4] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
            batch_.quad(corners, uvs, rim ? rim->withAlpha(rim->a * color.a) : color, nullptr, true);
        }
    };
    // The outline: the glyphs in its colour shifted eight ways around, under the text itself.
    const auto* text = dynamic_cast<const Text*>(item.graphic);
    if (text && text->outlineWidth > 0 && text->outlineColor.a > 0) {
        const float w = text->outlineWidth, d = w * 0.7071f;
        const Vec2 ways[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vec2& way : ways) glyphs(way, &text->outlineColor);
    }
    glyphs(Vec2(0, 0), nullptr);
    ++items_;
}

void GlUiRenderer::drawSoftMask(const UiDrawList& list, const UiDrawItem& item) {
    if (!item.hasHole) {
        drawImage(list, item);
        return;
    }
    // The hole in screen pixels, and the same grown by the feather.
    const float s = std::max(0.0f, item.softnessPixels);
    Vec2 h[4], o[4];
    for (int i = 0; i < 4; ++i) h[i] = toScreen(item, item.holeCorners[i]);
    // Corners are lower-left, upper-left, upper-right, lower-right; grow each away from the centre.
    Vec2 centre = (h[0] + h[1] + h[2] + h[3]) * 0.25f;
    for (int i = 0; i < 4; ++i) {
        Vec2 d = h[i] - centre;
        Vec2 dir(d.x < 0 ? -1.0f : 1.0f, d.y < 0 ? -1.0f : 1.0f);
        o[i] = h[i] + dir * s;
    }
    uint32_t dark = GlUiBatch::pack(item.color);
    uint32_t none = GlUiBatch::pack(item.color.withAlpha(0));
    const Vec2 zero(0, 0);
    batch_.beginMask();
    GlUiVertex grown[4];
    for (int i = 0; i < 4; ++i) grown[i] = {o[i], zero, dark, 0};
    batch_.polygon(grown, 4, nullptr);
    batch_.endMask(true);  // the layer draws everywhere but the (grown) hole
    drawImage(list, item);
    batch_.popMask();
    if (s <= 0) return;
    // The feather: from the full layer at the grown edge to nothing at the hole's edge.
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        GlUiVertex band[4] = {{o[i], zero, dark, 0}, {o[j], zero, dark, 0}, {h[j], zero, none, 0}, {h[i], zero, none, 0}};
        batch_.polygon(band, 4, nullptr);
    }
}

}  // namespace engine
