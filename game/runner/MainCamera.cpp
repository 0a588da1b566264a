#include "game/runner/MainCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/World.h"
#include "engine/scene/GameObject.h"

namespace game {

engine::Camera* mainCamera() {
    // The render system's own list, as Camera::allCameras() filters it, without copying it.
    if (!engine::World::exists()) return nullptr;
    auto* rs = engine::World::current().findSystem<engine::RenderSystem>();
    if (!rs) return nullptr;
    for (engine::Camera* c : rs->cameras()) {
        if (!c || c->destroyPending()) continue;
        engine::GameObject* g = c->gameObject();
        if (g && !g->destroyPending() && c->enabled() && g->compareTag("MainCamera")) return c;
    }
    return nullptr;
}

}  // namespace game
