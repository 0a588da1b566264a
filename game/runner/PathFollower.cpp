/*
 * Moves its object along a polyline at constant speed. Update adds to distanceTravelled, sample()
 * turns that distance into a point and a direction, and the offset is applied across the path and
 * upwards.
 */
#include "game/runner/PathFollower.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

FD_COMPONENT(PathFollower);

void PathFollower::visit(engine::Fields& f) {
    f("points", points);
    f("followSpeed", followSpeed);
    f("offset", offset);
    f("distanceTravelled", distanceTravelled);
}

float PathFollower::length() const {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    return total;
}

// For points (0,0,0), (0,0,4) and (3,0,4), distance 5 uses up the first segment's 4 and goes 1
// into the second, giving (1,0,4) facing +x. Negative distances count as 0.
void PathFollower::sample(float distance, engine::Vec3& point, engine::Vec3& direction) const {
    direction = engine::Vec3(0, 0, 1);
    if (points.empty()) {
        point = engine::Vec3(0);
        return;
    }
    point = points.front();
    float left = std::max(0.0f, distance);
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec3 seg = points[i] - points[i - 1];
        float len = glm::length(seg);
        // Repeated points form a segment without length, and dividing by it would spoil the
        // direction.
        if (len <= 0) continue;
        direction = seg / len;
        if (left <= len || i + 1 == points.size()) {
            point = points[i - 1] + direction * std::min(left, len);
            return;
        }
        left -= len;
    }
}

void PathFollower::Update() {
    if (points.size() < 2) return;
    distanceTravelled += followSpeed * engine::Time::deltaTime();
    engine::Vec3 at, dir;
    sample(distanceTravelled, at, dir);
    const engine::Vec3 up(0, 1, 0);
    engine::Vec3 right = glm::cross(up, dir);
    // On a vertical stretch the cross product vanishes and can't be normalized, so a fixed
    // sideways axis steps in.
    if (glm::dot(right, right) < 1e-8f) right = engine::Vec3(1, 0, 0);
    right = glm::normalize(right);
    engine::Transform& t = transform();
    t.setPosition(at + right * offset.x + up * offset.y);
    t.setRotation(engine::math::lookRotation(dir, up));
}

}  // namespace game
