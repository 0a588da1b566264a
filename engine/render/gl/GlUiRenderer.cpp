#include "engine/render/gl/GlUiRenderer.h"

#include <cmath>

#include "engine/platform/App.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/UiGeometry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

constexpr long long kSpriteIdleFrames = 600;  // textures of sprites unseen this long are dropped

Vec2 screenOf(const Mat4& toWorld, const UiProjector& p, Vec2 local) {
    return p.toScreen(Vec3(toWorld * Vec4(local.x, local.y, 0, 1)));
}

void applyClip(GlUiBatch& batch, const UiNodeState& state) {
    if (!state.clipped) {
        batch.setClip(nullptr);
        return;
    }
    Vec4 r(state.clip.x, state.clip.y, state.clip.width, state.clip.height);
    batch.setClip(&r);
}

}  // namespace

void GlUiRenderer::render(World& world, int width, int height) {
    ++frame_;
    elements_ = 0;
    if (UiSystem* ui = world.findSystem<UiSystem>()) {
        batch_.begin(width, height, &atlas_);
        for (Canvas* c : ui->drawingOrder()) renderCanvas(*c);
        batch_.end();
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > kSpriteIdleFrames) it = sprites_.erase(it);
        else ++it;
    }
}

void GlUiRenderer::renderCanvas(Canvas& canvas) {
    UiProjector projector(canvas);
    UiTree::walk(canvas, [&](GameObject& g, const UiNodeState& state) {
        if (state.alpha <= 0.0f) return;
        if (auto* image = g.getComponent<Image>(); image && image->enabled()) drawImage(*image, state, projector);
        if (auto* text = g.getComponent<Text>(); text && text->enabled()) drawText(*text, state, projector);
    });
    batch_.setClip(nullptr);
}

const GlTexture* GlUiRenderer::spriteTexture(const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0 ||
        sprite.pixels.size() < static_cast<size_t>(sprite.width) * sprite.height * 4)
        return nullptr;
    SpriteEntry& e = sprites_[sprite.id];
    e.lastUsed = frame_;
    if (!e.texture) {
        // Sprite rows run from the top; textures here keep v = 0 at the bottom.
        std::vector<uint8_t> flipped(sprite.pixels.size());
        size_t row = static_cast<size_t>(sprite.width) * 4;
        for (int y = 0; y < sprite.height; ++y)
            std::copy_n(&sprite.pixels[y * row], row, &flipped[(sprite.height - 1 - y) * row]);
        e.texture = std::make_unique<GlTexture>();
        e.texture->create(sprite.width, sprite.height, GlTexture::Format::Rgba8, flipped.data(), false, true);
    }
    return e.texture.get();
}

void GlUiRenderer::drawImage(const Image& image, const UiNodeState& state, const UiProjector& projector) {
    Color c = image.drawColor(state.alpha);
    if (c.a <= 0.0f) return;
    std::vector<UiPolygon> polygons = UiGeometry::of(image);
    if (polygons.empty()) return;
    const GlTexture* texture = image.sprite ? spriteTexture(*image.sprite) : nullptr;
    Mat4 toWorld = image.rectTransform().localToWorld();
    applyClip(batch_, state);
    uint32_t packed = GlUiBatch::pack(c);
    UiVertex v[64];
    for (const UiPolygon& poly : polygons) {
        int n = static_cast<int>(std::min<size_t>(poly.positions.size(), 64));
        for (int i = 0; i < n; ++i) v[i] = {screenOf(toWorld, projector, poly.positions[i]), poly.uvs[i], packed, 0};
        batch_.polygon(v, n, texture);
    }
    ++elements_;
}

std::string GlUiRenderer::fontPath(const std::string& name) const {
    if (name.empty()) return GlyphAtlas::defaultFontPath();
    if (name[0] == '/') return name;
    return App::contentDir() + "/" + name;
}

void GlUiRenderer::drawText(const Text& text, const UiNodeState& state, const UiProjector& projector) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const RectTransform& rt = text.rectTransform();
    Rect r = rt.rect();
    if (r.width <= 0 && text.wrap) return;
    Mat4 toWorld = rt.localToWorld();
    // Screen pixels per local unit, from the rectangle's projected width (height when flat).
    Vec2 origin = screenOf(toWorld, projector, r.min());
    float ppu = r.width > 0 ? glm::length(screenOf(toWorld, projector, {r.xMax(), r.y}) - origin) / r.width : 0;
    if (ppu <= 0 && r.height > 0) ppu = glm::length(screenOf(toWorld, projector, {r.x, r.yMax()}) - origin) / r.height;
    if (!(ppu > 0)) return;
    int pixelSize = static_cast<int>(std::lround(text.fontSize * ppu));
    if (pixelSize < 2) return;
    int font = atlas_.font(fontPath(text.font), pixelSize);
    if (!font) return;
    // Layout happens in screen pixels at the raster size, then maps back into the rectangle.
    const float unitsPerPixel = 1.0f / ppu;
    TextBlock block = TextLayout::layout(atlas_, font, text.runs(), r.size() * ppu, text.alignmentFactor(), text.wrap,
                                         text.lineSpacing);
    if (block.glyphs.empty()) return;
    applyClip(batch_, state);
    Color tint = text.tint;
    for (const PlacedGlyph& pg : block.glyphs) {
        Color c(pg.color.r * tint.r, pg.color.g * tint.g, pg.color.b * tint.b, pg.color.a * tint.a * state.alpha);
        if (c.a <= 0.0f) continue;
        Vec2 p0 = r.min() + pg.box.min() * unitsPerPixel;
        Vec2 p1 = r.min() + pg.box.max() * unitsPerPixel;
        const Vec2 corners[4] = {screenOf(toWorld, projector, p0), screenOf(toWorld, projector, {p1.x, p0.y}),
                                 screenOf(toWorld, projector, p1), screenOf(toWorld, projector, {p0.x, p1.y})};
        const Glyph& g = *pg.glyph;
        const Vec2 uvs[4] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
        batch_.quad(corners, uvs, c, nullptr, true);
    }
    ++elements_;
}

}  // namespace engine
