/*
 * Answers particle collisions by placing splat copies in the world. Each collision callback
 * fetches its hits into a reused buffer, then gives every copy a colour and a drawing order before
 * its SplatSprite sets itself up. The layer counter runs on from one callback to the next.
 */
#include "game/mechanics/SplatParticle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/World.h"
#include "game/foundation/Logger.h"
#include "game/mechanics/SplatSprite.h"

namespace game {

FD_COMPONENT(SplatParticle);

void SplatParticle::visit(engine::Fields& f) {
    f("splatParticles", splatParticles);
    f("splatTemplate", splatTemplate);
    f("colors", colors);
}

void SplatParticle::Awake() {
    // A particle system set in content wins; otherwise the one on this same object is used.
    if (!splatParticles) splatParticles = engine::Ref<engine::ParticleSystem>(getComponent<engine::ParticleSystem>());
    if (!splatTemplate)
        Logger::LogError(LogTag, gameObject()->path() + ": no splatTemplate is set; its hits leave no splats.");
}

void SplatParticle::Start() { numberOfLayer = 0; }

void SplatParticle::OnParticleCollision(engine::GameObject& other) {
    engine::ParticleSystem* particles = splatParticles.get();
    engine::GameObject* splat = splatTemplate.get();
    if (!particles || !splat) return;
    // The buffer is a member kept between callbacks, so it is emptied first and hits already
    // handled are not splatted again.
    collisionEvents.clear();
    particles->getCollisionEvents(other, collisionEvents);
    for (const engine::ParticleCollisionEvent& e : collisionEvents) {
        engine::GameObject* copy =
            engine::World::current().instantiate(*splat, e.intersection, engine::Quat(1, 0, 0, 0), gameObject());
        if (auto* sprite = copy->getComponent<engine::SpriteRenderer>()) {
            // With an empty colour list the copy keeps the template's own colour.
            if (!colors.empty()) sprite->color = colors[static_cast<size_t>(engine::Random::range(0, static_cast<int>(colors.size())))];
            sprite->sortingOrder = numberOfLayer;
        }
        // Three hits after Start get orders 0, -1 and -2. The count goes down even for a copy
        // without a sprite renderer.
        numberOfLayer -= 1;
        if (auto* shape = copy->getComponent<SplatSprite>()) shape->Initialize();
    }
}

}  // namespace game
