/*
 * Builds a playable main scene for the lifecycle tests and gives them helpers to advance time and
 * inspect the result. CoreOptions values are copied into the components while their objects are
 * inactive, and switching an object on lets it start with them. Order matters: the data folder is
 * fixed before the world exists, the bus and store are made first, and the game state comes last.
 * Tests then run frames and read the newest level, button visibility and analytics lines.
 */
#pragma once
// A main scene built in code: bus, save store, lifecycle controller with a HUD and placeholder level
// templates, and the game state, configured before their creation steps run.
#include <memory>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/services/SdkLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinAnimationManager.h"
#include "game/foundation/EventManager.h"
#include "game/persistence/SaveManager.h"
#include "support/ReadyAds.h"
#include "support/TestWorld.h"

struct CoreOptions {
    // Number of placeholder templates, named from Level0 upwards; 0 leaves the controller with an
    // empty list.
    int levels = 3;
    int startingCoins = 100;
    int timeBetweenAds = 60;
    int minLevelsTillNextAd = 2;
    int numLevelsTillFirstAd = 3;
    bool videoMode = false;
    int startOnLevel = 0;
    int startWithCoins = 0;
    // Data folder shared between worlds (a saved game); empty: a fresh one for this world.
    std::string dataDir;
    // A coin counter (CoinAnimationManager with its text) and an ads manager, made before the game state.
    bool coinCounter = false;
    bool ads = false;
};

struct CoreWorld {
    std::unique_ptr<TempDataDir> ownData;  // before the world: the store writes into it
    std::string dataPath;
    TestWorld t;
    // The controller is handed tpl.get(), not ownership, so the templates must live as long as
    // levels can still be built from them.
    std::vector<std::unique_ptr<engine::GameObject>> templates;
    game::SaveManager* store = nullptr;
    game::GameController* controller = nullptr;
    game::GameManager* manager = nullptr;
    engine::GameObject* container = nullptr;
    engine::GameObject* topContainer = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::Text* label = nullptr;
    engine::Button* next = nullptr;
    engine::Button* retry = nullptr;
    engine::Text* coinsText = nullptr;
    // Null unless CoreOptions::ads is set. Declared after the world, so it is destroyed before the
    // world it was built on.
    std::unique_ptr<ReadyAds> ads;

    // ownData is the first member, so makeData runs first. dataPath may then read ownData->path,
    // and does so only when dataDir is empty, the case in which ownData is not null.
    explicit CoreWorld(CoreOptions o = {}) : ownData(makeData(o)), dataPath(o.dataDir.empty() ? ownData->path : o.dataDir) {
        t.make("EventManager")->addComponent<game::EventManager>();
        store = t.make("SaveManager")->addComponent<game::SaveManager>();
        container = t.make("LevelContainer");
        topContainer = t.make("TopContainer");
        label = t.make("TxtLevel", topContainer)->addComponent<engine::Text>();
        tutorial = t.make("Tutorial");
        tutorial->setActive(false);
        next = makeButton("BtnNextLevel");
        retry = makeButton("BtnRetry");
        for (int i = 0; i < o.levels; ++i) templates.push_back(std::make_unique<engine::GameObject>("Level" + std::to_string(i)));

        engine::GameObject* c = t.make("GameController");
        // On an active object the creation steps would run inside addComponent, with the level
        // list and buttons still unset.
        c->setActive(false);
        controller = c->addComponent<game::GameController>();
        controller->levelContainer = container;
        controller->topContainer = topContainer;
        controller->txtLevel = label;
        controller->tutorialContainer = tutorial;
        controller->btnNextLevel = next;
        controller->btnRetry = retry;
        for (auto& tpl : templates) controller->levels.emplace_back(tpl.get());
        c->setActive(true);

        if (o.coinCounter) {
            engine::GameObject* counter = t.make("CoinAnimationManager");
            coinsText = t.make("TxtCoins", counter)->addComponent<engine::Text>();
            counter->addComponent<game::CoinAnimationManager>()->coinsText = coinsText;
        }
        if (o.ads) ads = std::make_unique<ReadyAds>(t);

        engine::GameObject* m = t.make("GameManager");
        m->setActive(false);
        manager = m->addComponent<game::GameManager>();
        manager->gameController = controller;
        manager->startingCoins = o.startingCoins;
        manager->timeBetweenAds = o.timeBetweenAds;
        manager->minLevelsTillNextAd = o.minLevelsTillNextAd;
        manager->numLevelsTillFirstAd = o.numLevelsTillFirstAd;
        manager->videoMode = o.videoMode;
        manager->startOnLevel = o.startOnLevel;
        manager->startWithCoins = o.startWithCoins;
        m->setActive(true);
    }

    static std::unique_ptr<TempDataDir> makeData(const CoreOptions& o) {
        if (!o.dataDir.empty()) {
            engine::App::setPersistentDataPath(o.dataDir);
            return nullptr;
        }
        return std::make_unique<TempDataDir>();
    }
    std::string file(const std::string& name) const { return dataPath + "/" + name; }

    engine::Button* makeButton(const std::string& name) {
        engine::GameObject* g = t.make(name);
        g->addComponent<engine::Text>();
        auto* b = g->addComponent<engine::Button>();
        // Starts hidden, so a button that a test later finds shown was switched on by the
        // lifecycle.
        g->setActive(false);
        return b;
    }

    void frames(int n) { t.frames(n); }
    // Runs frames until `seconds` of game time have passed (60 frames a second).
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }

    // The last child is the newest one; an outgoing level can still sit before it until its
    // removal completes. Null before the first build.
    engine::GameObject* level() const { return container->childCount() ? container->child(container->childCount() - 1) : nullptr; }
    std::string levelName() const { return level() ? level()->name : std::string(); }
    // Reads the object's own flag, so a hidden parent makes no difference; a null component counts
    // as not shown.
    static bool shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }

    // The analytics lines written so far, as compact text.
    static std::vector<std::string> analytics() {
        std::vector<std::string> out;
        for (auto& line : engine::SdkLog::readAll()) out.push_back(line.dump());
        return out;
    }
    // Compares whole lines, so key order and spacing must match the dumped text exactly.
    static int countAnalytics(const std::string& compactLine) {
        int n = 0;
        for (auto& l : analytics()) n += l == compactLine;
        return n;
    }
};
