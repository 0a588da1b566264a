/*
 * Sets off one explosion on the first contact with a detonating layer and tells the rest of the
 * game through events. Trigger and collision contacts both end in touched, which spawns the
 * effect, marks the bomb for destruction and then reports the objects nearby. The bomb applies no
 * damage or force itself; it sends the numbers along for listeners to use.
 */
#include "game/mechanics/Bomb.h"

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/World.h"
#include "game/core/EventManager.h"
#include "game/runner/MainCamera.h"
#include "game/services/Logger.h"
#include "game/services/SoundManager.h"

namespace game {

FD_COMPONENT(Bomb);

void Bomb::visit(engine::Fields& f) {
    f("detonateMask", detonateMask);
    f("damageTriggerMask", damageTriggerMask);
    f("explosionRadius", explosionRadius);
    f("explosionForce", explosionForce);
    f("explosionTemplate", explosionTemplate);
    f("explosionScaleMultiplier", explosionScaleMultiplier);
    f("damage", damage);
}

void Bomb::Awake() {
    // A negative radius turns the bomb off for good, since touched tests this flag first. Zero is
    // accepted, but then no object can be strictly inside, so nothing is reported.
    if (explosionRadius < 0) {
        usable_ = false;
        Logger::LogError(LogTag, gameObject()->path() + ": explosionRadius is " + std::to_string(explosionRadius) +
                                     "; it must not be negative. This bomb will not go off.");
    }
}

void Bomb::OnTriggerEnter(engine::Collider& other) { touched(*other.gameObject()); }

void Bomb::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) touched(*collision.gameObject);
}

void Bomb::touched(engine::GameObject& other) {
    // One explosion: later contacts of the same step find the bomb already on its way out.
    if (!usable_ || gameObject()->destroyPending() || !engine::LayerMask::contains(detonateMask, other.layer())) return;
    // The centre is read before the bomb is marked for destruction, and the report works from this
    // copy.
    const engine::Vec3 center = transform().position();
    ExplosionEffect();
    reportNearby(center);
}

void Bomb::ExplosionEffect() {
    if (SoundManager* sound = SoundManager::InstanceIfExists()) sound->Play("explosion");
    if (engine::GameObject* effect = explosionTemplate.get()) {
        engine::GameObject* copy = engine::World::current().instantiate(*effect, transform().position(), engine::Quat(1, 0, 0, 0));
        engine::Transform& t = copy->transform();
        // The template's own scale is kept as a factor: scale 2 with radius 3 and multiplier 0.5
        // gives 2 * 1.5 = 3.
        t.setLocalScale(t.localScale() * (explosionRadius * explosionScaleMultiplier));
    }
    // Destruction waits for the end of the frame, so touched can still go on to reportNearby,
    // while destroyPending already turns further contacts away.
    engine::destroy(gameObject());
}

void Bomb::reportNearby(const engine::Vec3& center) {
    for (engine::Collider* shape : engine::Physics::overlapSphere(center, explosionRadius, damageTriggerMask)) {
        engine::GameObject* target = shape->gameObject();
        // The overlap query finds shapes that reach into the sphere; this test asks for the
        // object's position to be inside. With radius 4, a large object centred 5 away is found
        // but skipped.
        if (!(glm::distance(target->transform().position(), center) < explosionRadius)) continue;
        EventParam nearby;
        nearby.paramObj = engine::Ref<engine::GameObject>(target);
        nearby.paramDictionary = EventParam::Dictionary{
            {DAMAGE, damage}, {EXPLOSION_FORCE, explosionForce}, {EXPLOSION_RADIUS, explosionRadius}};
        if (engine::Camera* camera = mainCamera())
            engine::Tween::shakePosition(camera->gameObject()->transform(), 1.0f, 0.2f, 2, 20, true);
        // Both events are raised inside the loop, so an explosion with nobody in range raises
        // neither. The first carries no data, the second the target and the three numbers.
        EventManager::TriggerEvent(BOMB_EXPLODED, EventParam());
        EventManager::TriggerEvent(BOMB_EXPLODED_NEARBY, nearby);
    }
}

}  // namespace game
