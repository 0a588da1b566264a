/*
 * Turns a sprite into one transparent quad per frame. All sprite renderers share a single unit
 * quad; quadToWorld() gives it size, pivot and flips, for drawing and culling alike. The material
 * is a cached clone of the set one with the sprite's texture and rect put in, rebuilt only when
 * either source changes.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

namespace engine {

FD_COMPONENT(SpriteRenderer);

namespace {
const std::shared_ptr<Mesh>& unitQuad() {
    static const std::shared_ptr<Mesh> q = Mesh::quad(1, 1);
    return q;
}
}  // namespace

void SpriteRenderer::visit(Fields& f) {
    Renderer::visit(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
}

Mat4 SpriteRenderer::quadToWorld() const {
    // Needs a sprite: collect() and worldBounds() return early when there is none.
    Vec2 size = sprite->size();
    // With pivot (0, 0) and size (2, 1) the offset is (1, 0.5), which puts the quad's lower left
    // corner at the origin.
    Vec2 offset = (Vec2(0.5f) - sprite->pivot) * size;  // the pivot sits at the object's origin
    Mat4 m = glm::translate(transform().localToWorld(), Vec3(offset, 0));
    // The scale acts before the offset, so a flip mirrors the picture about the quad's own centre
    // and the covered area stays the same, even with an off-centre pivot.
    return glm::scale(m, Vec3(size.x * (flipX ? -1 : 1), size.y * (flipY ? -1 : 1), 1));
}

void SpriteRenderer::collect(RenderFrame& frame) const {
    if (!sprite) return;
    const Material& base = *drawMaterial();
    // Ids catch a swap to another sprite or material, versions catch edits in place. Such edits,
    // for example to the sprite's rect, show only after markChanged().
    const uint64_t key[4] = {sprite->id(), sprite->version(), base.id(), base.version()};
    if (!spriteMaterial_ || !std::equal(key, key + 4, madeFor_)) {
        spriteMaterial_ = base.clone();
        spriteMaterial_->name = "sprite:" + sprite->name;
        spriteMaterial_->texture = sprite->texture;
        spriteMaterial_->textureOffset = {sprite->rect.x, sprite->rect.y};
        spriteMaterial_->textureScale = {sprite->rect.z, sprite->rect.w};
        spriteMaterial_->transparent = true;
        std::copy(key, key + 4, madeFor_);
    }
    DrawItem item;
    item.mesh = unitQuad();
    item.material = spriteMaterial_;
    item.world = quadToWorld();
    item.tint = color;
    item.layer = gameObject()->layer();
    item.transparent = true;
    item.sortingOrder = sortingOrder;
    item.renderer = const_cast<SpriteRenderer*>(this);
    frame.items.push_back(std::move(item));
}

Bounds SpriteRenderer::worldBounds() const {
    if (!sprite) return {};
    return transformBounds(unitQuad()->bounds(), quadToWorld());
}

}  // namespace engine
