#pragma once
// Draws a sprite on a quad in its object's XY plane, tinted by `color`. Sprites are always drawn
// with the transparent things, ordered by sortingOrder, then from far to near.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<RenderSprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void visit(Fields& f) override;
    void collect(RenderFrame& frame) const override;
    Bounds worldBounds() const override;

private:
    Mat4 quadToWorld() const;
    // The textured material for the current sprite, made again when the sprite or the set
    // material changes.
    mutable std::shared_ptr<Material> spriteMaterial_;
    mutable uint64_t madeFor_[4] = {0, 0, 0, 0};  // sprite id and version, material id and version
};

}  // namespace engine
