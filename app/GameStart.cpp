#include "app/GameStart.h"

#include "engine/time/World.h"
#include "game/services/DispatcherHelper.h"

bool startGame(engine::World& world, const std::string& scene) {
    game::DispatcherHelper::CreateInstance();
    return world.scenes.loadScene(scene);
}
