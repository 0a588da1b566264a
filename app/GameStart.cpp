/*
 * Readies the dispatcher and the chosen language, then loads the first scene; also checks a scene
 * name against the content folder.
 */
#include "app/GameStart.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/platform/App.h"
#include "engine/services/Localization.h"
#include "engine/time/World.h"
#include "game/foundation/DispatcherHelper.h"

bool startGame(engine::World& world, const std::string& scene) {
    game::DispatcherHelper::CreateInstance();
    engine::Localization::loadChosenLanguage();
    return world.scenes.loadScene(scene);
}

bool sceneExists(const std::string& name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
    // With ec a path that cannot be examined answers false instead of throwing; an empty or odd
    // name never reaches the disk.
    std::error_code ec;
    return plain && std::filesystem::is_regular_file(
                        std::filesystem::path(engine::App::contentDir()) / "scenes" / (name + ".json"), ec);
}
