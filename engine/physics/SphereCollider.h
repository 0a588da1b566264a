#pragma once
// A sphere contact shape around `center` (local space); the radius grows with the object's
// largest scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(WorldShape::Kind::Sphere) {}
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    void visit(Fields& f) override;
    WorldShape shapeAt(const Mat4& localToWorld) const override;
    void dimensions(float out[6]) const override;
};

}  // namespace engine
