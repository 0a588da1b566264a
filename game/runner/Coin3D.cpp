/*
 * Takes a coin from its first contact to its removal. OnTriggerEnter hands the touching object to
 * onContact, which tests that object's layer against the two masks and reports the value through
 * the event manager. A player contact also starts the AnimEffect routine and schedules removal,
 * both timed by `duration`, while an enemy contact removes the coin directly. The burst at the end
 * comes from a pool and is parented to the target, which is why Awake reserves child room there.
 */
#include "game/runner/Coin3D.h"

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/LayerMask.h"
#include "engine/time/World.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/pooling/EffectPools.h"

namespace game {

FD_COMPONENT(Coin3D);

void Coin3D::visit(engine::Fields& f) {
    f("coinValue", coinValue);
    f("playerCollisionMask", playerCollisionMask);
    f("enemyCollisionMask", enemyCollisionMask);
    f("targetObject", targetObject);
    f("duration", duration);
    f("endParticle", endParticle);
    f.check("targetObject", [this] { return static_cast<bool>(targetObject); },
            "a coin needs a target to fly to; it shrinks where it stands");
}

void Coin3D::Awake() {
    // The bursts of all the level's coins may play under the target at once: each coin makes
    // room for its own when the level is built, so a pick-up allocates nothing.
    if (engine::GameObject* t = targetObject.get()) t->reserveChildren(t->childRoom() + 1);
}

void Coin3D::OnEnable() {
    if (engine::BoxCollider* box = getComponent<engine::BoxCollider>()) {
        box->isTrigger = true;
        box->shapeChanged();
    }
}

void Coin3D::OnTriggerEnter(engine::Collider& other) {
    if (engine::GameObject* g = other.gameObject()) onContact(*g);
}

void Coin3D::onContact(engine::GameObject& other) {
    // Held as a reference because handling the report may destroy the partner; the enemy test
    // below reads its layer only if it still exists.
    const engine::Ref<engine::GameObject> partner(&other);
    if (engine::LayerMask::contains(playerCollisionMask, other.layer())) {
        report(other);
        startRoutine(AnimEffect());
        engine::destroy(gameObject(), duration);
    }
    if (!partner) return;
    if (engine::LayerMask::contains(enemyCollisionMask, other.layer())) {
        report(other);
        engine::destroy(gameObject());
    }
}

void Coin3D::report(engine::GameObject& other) {
    // Without an event manager the value goes unreported, but the coin still flies and is removed.
    if (!EventManager::exists()) return;
    EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::COLLECTIBLE_EARNED, EventParam(nullptr, &other, coinValue));
}

// Plays the flight alone: nothing is reported and no removal is scheduled, so the coin stays in
// the scene, shrunk to nothing and with its box off.
void Coin3D::ExecuteAnimEffect() { startRoutine(AnimEffect()); }

engine::Routine Coin3D::AnimEffect() {
    // Off at once, so the coin is collected once.
    if (engine::BoxCollider* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    engine::Transform& t = transform();
    engine::Tween::scale(t, 0.0f, duration);
    engine::GameObject* target = targetObject.get();
    if (!target) co_return;
    // The target's position is read once, so the coin flies to where the target stood at the start
    // even if it moves on.
    std::shared_ptr<engine::Tween> move = engine::Tween::move(t, target->transform().position(), duration);
    co_await move->waitForCompletion();
    // Both references are looked up again because either object may have gone during the flight.
    engine::GameObject* at = targetObject.get();
    engine::GameObject* effect = endParticle.get();
    if (at && effect) EffectPools::instance().Spawn(*effect, at);
}

}  // namespace game
