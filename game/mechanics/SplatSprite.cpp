/*
 * Gives a splat its random look. Awake takes the renderer that Initialize needs, so it must have
 * run first.
 */
#include "game/mechanics/SplatSprite.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(SplatSprite);

void SplatSprite::visit(engine::Fields& f) {
    f("minSize", minSize);
    f("maxSize", maxSize);
    f("sprites", sprites);
}

void SplatSprite::Awake() { spriteRenderer = engine::Ref<engine::SpriteRenderer>(getComponent<engine::SpriteRenderer>()); }

void SplatSprite::Initialize() {
    engine::SpriteRenderer* renderer = spriteRenderer.get();
    if (renderer && !sprites.empty())
        renderer->sprite = sprites[static_cast<size_t>(engine::Random::range(0, static_cast<int>(sprites.size())))];
    engine::Transform& t = transform();
    // Scales what is already there, so a second call would compound: 2 and then 2 again gives 4.
    t.setLocalScale(t.localScale() * engine::Random::range(minSize, maxSize));
    // The 90 about X lays the sprite flat; the random angle turns it.
    t.setLocalEulerAngles({90, 0, engine::Random::range(-360.0f, 360.0f)});
}

}  // namespace game
