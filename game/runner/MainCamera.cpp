#include "game/runner/MainCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

engine::Camera* mainCamera() {
    for (engine::Camera* c : engine::Camera::allCameras()) {
        engine::GameObject* g = c->gameObject();
        if (g && !g->destroyPending() && c->enabled() && g->compareTag("MainCamera")) return c;
    }
    return nullptr;
}

}  // namespace game
