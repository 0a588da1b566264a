#include "app/GameStart.h"

#include "engine/platform/Localization.h"
#include "engine/time/World.h"
#include "game/services/DispatcherHelper.h"

bool startGame(engine::World& world) {
    game::DispatcherHelper::CreateInstance();
    engine::Localization::loadChosenLanguage();
    return world.scenes.loadScene("MainScene");
}
