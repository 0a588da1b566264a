/*
 * Copies position and rotation from whichever camera is main at each late update; while there is
 * none, the object keeps its last pose.
 */
#include "game/core/FollowMainCamera.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(FollowMainCamera);

void FollowMainCamera::LateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Transform& eye = camera->transform();
    transform().setPosition(eye.position());
    transform().setRotation(eye.rotation());
}

}  // namespace game
