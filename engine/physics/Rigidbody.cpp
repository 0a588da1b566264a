/*
 * Keeps an enabled body in the physics system's list and hands its public fields to a Fields
 * visitor.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/time/World.h"

namespace engine {

FD_COMPONENT(Rigidbody);

void Rigidbody::visit(Fields& f) {
    f("isKinematic", isKinematic);
    f("velocity", velocity);
    f("mass", mass);
}

void Rigidbody::OnEnable() { World::current().system<PhysicsSystem>().addBody(*this); }

void Rigidbody::OnDisable() {
    // The lookup can give null; then there is no list to leave.
    if (auto* p = World::current().findSystem<PhysicsSystem>()) p->removeBody(*this);
}

}  // namespace engine
