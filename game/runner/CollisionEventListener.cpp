/*
 * Passes solid contacts through the base listener's grace, tag and layer checks and then an impact
 * threshold before any reaction list runs. Contact starts and ends take the same test, so an end
 * with a weak impulse runs nothing. The operations that content can bind are defined under this
 * type's name during static initialization.
 */
#include "game/runner/CollisionEventListener.h"

#include <glm/gtx/norm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/World.h"
#include "game/runner/ContactListenerOperations.h"

namespace game {

FD_COMPONENT(CollisionEventListener);

namespace {
const bool defined = [] {
    defineListenerOperations<CollisionEventListener>("CollisionEventListener");
    return true;
}();
}  // namespace

void CollisionEventListener::visit(engine::Fields& f) {
    ContactListener::visit(f);
    f("minActivationMagnitude", minActivationMagnitude);
    f("impactParticle", impactParticle);
}

bool CollisionEventListener::accepts(const engine::Collision& collision) const {
    // The threshold is compared with the squared length: at 25 an impulse of 5 is refused, one of
    // 6 (36) passes.
    return collision.gameObject && ContactListener::accepts(*collision.gameObject) &&
           glm::length2(collision.impulse) > minActivationMagnitude;
}

void CollisionEventListener::OnCollisionEnter(const engine::Collision& collision) {
    if (!accepts(collision)) return;
    onCollisionEnter.invoke();
    engine::GameObject* effect = impactParticle.get();
    if (!effect || collision.contacts.empty()) return;
    // A nearly zero velocity gives no direction to face, so +Z is used instead.
    const engine::Vec3 facing = glm::length2(collision.relativeVelocity) > 1e-12f ? collision.relativeVelocity : engine::Vec3(0, 0, 1);
    engine::World::current().instantiate(*effect, collision.contacts.front().point, engine::math::lookRotation(facing));
}

void CollisionEventListener::OnCollisionExit(const engine::Collision& collision) {
    if (accepts(collision)) oCollisionExit.invoke();
}

}  // namespace game
