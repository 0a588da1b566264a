#pragma once
// Carries its object along a polyline path at followSpeed world units per second, offset sideways
// (x, along the path's right) and up (y). Stands in for the follower of a spline path package.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class PathFollower : public engine::Component {
public:
    std::vector<engine::Vec3> points;  // world space, in travel order
    float followSpeed = 0;
    engine::Vec2 offset{0, 0};
    float distanceTravelled = 0;

    // Point and direction of travel at a distance along the path (clamped to its ends).
    void sample(float distance, engine::Vec3& point, engine::Vec3& direction) const;
    float length() const;

    void visit(engine::Fields& f) override;
    void Update() override;
};

}  // namespace game
