/*
 * While enabled, waits for the level-started event and then makes the canvas on its own object
 * render through the level's main camera. Awake finds the canvas, the enable and disable hooks
 * pair the subscription, and OnLevelStarted does the switch.
 */
#include "game/ui/screens/MenuContainer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/MainCamera.h"

namespace game {

FD_COMPONENT(MenuContainer);

void MenuContainer::Awake() { mainCanvas = getComponent<engine::Canvas>(); }

void MenuContainer::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &MenuContainer::OnLevelStarted);
}

void MenuContainer::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &MenuContainer::OnLevelStarted);
}

void MenuContainer::OnLevelStarted(EventParam&) {
    engine::Canvas* canvas = mainCanvas.get();
    if (!canvas) return;
    engine::Log::info("====> changing camera");
    engine::Camera* camera = mainCamera();
    if (!camera) {
        engine::Log::info("====> but camera is null");
        return;
    }
    engine::Log::info("====> set new camera");
    // Both settings change together and only once a camera is found; without one the canvas keeps
    // the camera and mode it had.
    canvas->worldCamera = camera->gameObject();
    canvas->renderMode = engine::Canvas::RenderMode::Camera;
}

}  // namespace game
