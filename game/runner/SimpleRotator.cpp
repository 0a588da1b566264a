/*
 * Each frame builds one small turn from the three speeds and the frame's time, and applies it to
 * the object's world rotation.
 */
#include "game/runner/SimpleRotator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace game {

FD_COMPONENT(SimpleRotator);

void SimpleRotator::visit(engine::Fields& f) {
    f("speedX", speedX);
    f("speedY", speedY);
    f("speedZ", speedZ);
}

void SimpleRotator::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    // About the world axes: the turn is applied before (outside) the current rotation.
    const engine::Quat turn = glm::angleAxis(speedY * dt * engine::math::kDeg2Rad, engine::Vec3(0, 1, 0)) *
                              glm::angleAxis(speedX * dt * engine::math::kDeg2Rad, engine::Vec3(1, 0, 0)) *
                              glm::angleAxis(speedZ * dt * engine::math::kDeg2Rad, engine::Vec3(0, 0, 1));
    // Normalizing keeps rounding errors from piling up over many frames and pulling the quaternion
    // away from unit length. At the default speedZ of 10, a frame of 0.02 s turns by 0.2 degrees.
    t.setRotation(glm::normalize(turn * t.rotation()));
}

}  // namespace game
