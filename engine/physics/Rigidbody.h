#pragma once
// Marks a moving body: every contact shape on its object and below moves with it. Code may move
// it like any object; a non-kinematic body is also carried along `velocity` by each physics step
// (no gravity, no pushing). Collisions report the velocity measured over the last step; it is
// measured for bodies that carry a solid shape (trigger contacts report no velocity), from
// their second step with one.
#include <cstddef>
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    Vec3 velocity{0, 0, 0};
    float mass = 1;

    void visit(Fields& f) override;
    void OnEnable() final;
    void OnDisable() final;

    // World velocity over the last physics step, however the body was moved.
    Vec3 pointVelocity() const { return measuredVelocity_; }

private:
    friend class PhysicsSystem;
    Vec3 lastPosition_{0, 0, 0};
    Vec3 measuredVelocity_{0, 0, 0};
    uint64_t sampledStep_ = 0;  // step of lastPosition_
    uint64_t solidStep_ = 0;    // last step it carried a solid shape
    size_t bodyIndex_ = 0;      // place in the physics system's list
    bool tracked_ = false;
};

}  // namespace engine
