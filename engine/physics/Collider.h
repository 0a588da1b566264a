#pragma once
// Base of contact shapes. A shape moves with its object. It takes part in contacts while it is
// enabled on an active object; disabling, deactivating or destroying it ends its contacts (the
// exits are reported at once).
//
// A shape is moving when an enabled Rigidbody sits on its object or an ancestor, and static
// otherwise. Contacts need at least one moving shape, and shapes of the same body never touch
// each other. A trigger shape reports OnTriggerEnter/Exit; two solid shapes report
// OnCollisionEnter/Exit. Nothing is pushed apart: this is a contact system, not a dynamics one.
//
// The physics reads a shape's centre, size and kind (isTrigger) when it starts taking part, at
// every step while it moves with a body, and whenever its object or one above it moves or
// changes parents. Code that changes them on a static shape that stays put calls
// shapeChanged(), which has them read at the next step.
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

class Collider : public Component {
public:
    bool isTrigger = false;

    void visit(Fields& f) override;
    void OnEnable() final;
    void OnDisable() final;

    // The body this shape moves with: the nearest enabled Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;
    // Geometry now, in world space.
    WorldShape worldShape() const;
    // Geometry for a given placement of the object.
    virtual WorldShape shapeAt(const Mat4& localToWorld) const = 0;
    // The shape's own centre and size (or radius), to notice changes.
    virtual void dimensions(float out[6]) const = 0;
    WorldShape::Kind shapeKind() const { return kind_; }
    Aabb bounds() const { return worldShape().bounds(); }
    void shapeChanged();
    Vec3 closestPoint(Vec3 p) const { return worldShape().closestPoint(p); }
    // This shape alone against a ray.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

protected:
    explicit Collider(WorldShape::Kind kind) : kind_(kind) {}

private:
    friend class PhysicsSystem;
    const WorldShape::Kind kind_;
    int slot_ = -1;  // place in the physics system's table while taking part
};

}  // namespace engine
