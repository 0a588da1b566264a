/*
 * Measures the offset once in Awake and adds it to the target's position in LateUpdate; with no
 * target in Awake, the offset loaded from content stays.
 */
#include "game/runner/CameraController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace game {

FD_COMPONENT(CameraController);

void CameraController::visit(engine::Fields& f) {
    f("target", target);
    f("offset", offset);
}

void CameraController::Awake() {
    if (engine::GameObject* t = target.get()) offset = transform().position() - t->transform().position();
}

void CameraController::LateUpdate() {
    if (engine::GameObject* t = target.get()) transform().setPosition(t->transform().position() + offset);
}

}  // namespace game
