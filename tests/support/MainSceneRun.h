#pragma once
// The app's own start in a test: the dispatcher, then the real main scene from content/, stepped at
// 60 frames a second. The data folder is whatever the test set (a TempDataDir before it).
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/foundation/DispatcherHelper.h"

struct MainSceneRun {
    engine::World world;

    MainSceneRun() {
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world.scenes.loadScene("MainScene"));
    }
    ~MainSceneRun() { world.applicationQuit(); }
    MainSceneRun(const MainSceneRun&) = delete;
    MainSceneRun& operator=(const MainSceneRun&) = delete;

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
    }
    // The object at this path of names from a scene root; a missing one fails the test.
    engine::GameObject* find(const std::string& path) {
        engine::GameObject* g = world.find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    game::GameManager& manager() { return *game::GameManager::Instance(); }
    game::GameController& controller() { return *world.findObjectOfType<game::GameController>(); }
    // The level being played: the newest copy under the level container.
    engine::GameObject* level() {
        engine::GameObject* c = world.find("LevelContainer");
        return c && c->childCount() ? c->child(c->childCount() - 1) : nullptr;
    }
};
