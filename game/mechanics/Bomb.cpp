/*
 * Turns the first contact with a detonating layer into one explosion. Trigger and solid contacts
 * both end in touched, which plays the effect, marks the bomb for destruction, then reports and
 * pushes the objects around it. The two layer masks are independent: one decides what sets the
 * bomb off, the other what it harms. The push sets a speed and lets a tween bring it down to zero.
 */
#include "game/mechanics/Bomb.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/LayerMask.h"
#include "engine/time/World.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/Logger.h"
#include "game/runner/MainCamera.h"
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
    if (explosionRadius < 0) {
        // Touched checks this flag first, so the bomb stays in the scene but ignores contacts. A
        // radius of zero passes: such a bomb still explodes, but the strict distance test reports
        // nothing.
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
    const engine::Vec3 center = transform().position();
    ExplosionEffect();
    reportNearby(center);
}

void Bomb::ExplosionEffect() {
    if (SoundManager* sound = SoundManager::InstanceIfExists()) sound->Play("explosion");
    if (engine::GameObject* effect = explosionTemplate.get()) {
        engine::GameObject* copy = engine::World::current().instantiate(*effect, transform().position(), engine::Quat(1, 0, 0, 0));
        engine::Transform& t = copy->transform();
        // Multiplies the template's own scale: a template at 0.5 with radius 4 and multiplier 2
        // comes out at 0.5 * 8 = 4.
        t.setLocalScale(t.localScale() * (explosionRadius * explosionScaleMultiplier));
    }
    // The pending destruction is what touched looks for to keep the bomb to one explosion, so this
    // must run even without a sound or template.
    engine::destroy(gameObject());
}

void Bomb::reportNearby(const engine::Vec3& center) {
    for (engine::Collider* shape : engine::Physics::overlapSphere(center, explosionRadius, damageTriggerMask)) {
        engine::GameObject* target = shape->gameObject();
        // The overlap query goes by shapes, this test by the object's origin: with radius 4, a
        // wide crate whose edge is at 3 but whose origin is at 5 is left out.
        if (!(glm::distance(target->transform().position(), center) < explosionRadius)) continue;
        push(*shape, center);
        EventParam nearby;
        nearby.paramObj = engine::Ref<engine::GameObject>(target);
        nearby.paramDictionary = EventParam::Dictionary{
            {DAMAGE, damage}, {EXPLOSION_FORCE, explosionForce}, {EXPLOSION_RADIUS, explosionRadius}};
        if (engine::Camera* camera = mainCamera())
            engine::Tween::shakePosition(camera->gameObject()->transform(), 1.0f, 0.2f, 2, 20, true);
        EventManager::TriggerEvent(BOMB_EXPLODED, EventParam());
        EventManager::TriggerEvent(BOMB_EXPLODED_NEARBY, nearby);
    }
}

namespace {
// Speed (units a second) one unit of explosion force gives a body of mass 1 at the blast's centre;
// the push dies away over kPushSeconds, so a crate beside a bomb of force 500 slides about a unit.
constexpr float kSpeedPerForce = 0.02f;
constexpr float kPushSeconds = 0.8f;
}  // namespace

void Bomb::push(engine::Collider& shape, const engine::Vec3& center) const {
    engine::Rigidbody* body = shape.attachedRigidbody();
    // The radius check also protects the division in the falloff below.
    if (!body || body->isKinematic || explosionRadius <= 0) return;
    engine::Vec3 away = body->transform().position() - center;
    away.y = 0;  // along the ground
    const float distance = glm::length(away);
    if (distance < 1e-4f) return;  // right under the blast there is no side to go to
    // Linear in the ground distance, from 1 at the centre to 0 at the radius. With radius 4, a
    // body 1 unit away gets 0.75; at force 500 and mass 1 its speed is 500 * 0.75 * 0.02 = 7.5.
    const float falloff = 1.0f - std::min(distance / explosionRadius, 1.0f);
    const float speed = explosionForce / std::max(body->mass, 1e-3f) * falloff * kSpeedPerForce;
    // Replaces the velocity the body had instead of adding to it, so the result doesn't depend on
    // how it was moving.
    body->velocity = away / distance * speed;
    // The tween runs on after the bomb is gone and the body may vanish meanwhile, so both
    // callbacks go through a Ref.
    engine::Ref<engine::Rigidbody> ref(body);
    engine::Tween::to<engine::Vec3>(
        engine::Ref<engine::Object>(body),
        [ref] { return ref ? ref->velocity : engine::Vec3(0); },
        [ref](engine::Vec3 v) {
            if (engine::Rigidbody* b = ref.get()) b->velocity = v;
        },
        engine::Vec3(0), kPushSeconds);
}

}  // namespace game
