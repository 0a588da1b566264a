#pragma once
// A half line: origin and unit direction.
#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero (such a ray hits nothing).
    Ray(Vec3 o, Vec3 d) : origin(o), direction(glm::dot(d, d) > 0 ? glm::normalize(d) : Vec3(0)) {}
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
