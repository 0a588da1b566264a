/*
 * Links a shape to the current world's physics system: enabling adds it to the table, disabling
 * removes it, and slot_ is negative while it is out. Geometry is worked out from the transform at
 * each call, so raycast here works without the system's stored copy.
 */
#include "engine/physics/Collider.h"

#include "engine/content/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"

namespace engine {

void Collider::visit(Fields& f) { f("isTrigger", isTrigger); }

void Collider::OnEnable() { World::current().system<PhysicsSystem>().addCollider(*this); }

void Collider::OnDisable() {
    if (auto* p = World::current().findSystem<PhysicsSystem>()) p->removeCollider(*this);
}

void Collider::shapeChanged() {
    // Outside the table there is nothing to mark; addCollider queues the shape when it joins.
    if (slot_ < 0 || !World::exists()) return;
    if (auto* p = World::current().findSystem<PhysicsSystem>()) p->shapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A disabled or dying body is passed over and the search goes on upward.
    for (GameObject* g = gameObject(); g; g = g->parent())
        for (auto& c : g->components())
            if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->enabled() && !b->destroyPending()) return b;
    return nullptr;
}

WorldShape Collider::worldShape() const { return shapeAt(transform().localToWorld()); }

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    float d;
    Vec3 n;
    if (!raycastShape(worldShape(), ray, maxDistance, d, n)) return false;
    hit.point = ray.getPoint(d);
    hit.normal = n;
    hit.distance = d;
    hit.collider = this;
    hit.rigidbody = attachedRigidbody();
    return true;
}

}  // namespace engine
