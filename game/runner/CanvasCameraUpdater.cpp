/*
 * Finds the canvas once in Start and hands it the main camera's object in each Update, or null
 * while there is no main camera.
 */
#include "game/runner/CanvasCameraUpdater.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/runner/MainCamera.h"

namespace game {

FD_COMPONENT(CanvasCameraUpdater);

void CanvasCameraUpdater::Start() { canvas = getComponent<engine::Canvas>(); }

void CanvasCameraUpdater::Update() {
    engine::Canvas* c = canvas.get();
    if (!c) return;
    engine::Camera* main = mainCamera();
    c->worldCamera = main ? main->gameObject() : nullptr;
}

}  // namespace game
