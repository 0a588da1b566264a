#pragma once
// A box contact shape: `size` around `center`, both in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(WorldShape::Kind::Box) {}
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    void visit(Fields& f) override;
    WorldShape shapeAt(const Mat4& localToWorld) const override;
    void dimensions(float out[6]) const override {
        for (int k = 0; k < 3; ++k) {
            out[k] = center[k];
            out[3 + k] = size[k];
        }
    }
};

}  // namespace engine
