// A level as a player meets its pauses and its ends, through the shipped main scene: the back key
// during a run, on the level-end panel and on the home screen; the gift that the fifth level of a
// group brings. Controls are found in the UI dump and tapped at the centres of their rectangles.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinAnimationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/RootController.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "support/MainSceneRun.h"
#include "support/UiDumpDriver.h"

using engine::Json;

namespace {

struct Play : MainSceneRun {
    int starts = 0;  // "LEVEL_STARTED" raised
    int probe = 0;

    Play() {
        game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED,
                                           game::EventListener(&probe, "probe", [this](game::EventParam&) { ++starts; }));
    }
    Json element(const std::string& path) { return uidump::find(world, path); }
    bool tappable(const std::string& path) { return uidump::tappable(element(path)); }
    void tap(const std::string& path) {
        Json e = element(path);
        ASSERT_TRUE(e.is_object()) << path << " is not in the UI";
        uidump::tap(world, e);
    }
    void back() { uidump::back(world); }
    std::string openPopup() {
        game::PopupManager* popups = game::PopupManager::Instance();
        game::Popup* p = popups->ActivePopup();
        return p ? popups->GetPopupId(*p).value_or("?") : "";
    }
    game::RootController* runner() {
        engine::GameObject* l = level();
        return l ? l->getComponentInChildren<game::RootController>() : nullptr;
    }
    float headZ() { return runner()->rootObject->transform().position().z; }
    // A player's drag on the level: it starts the run.
    void dragToStart() {
        const engine::Vec2 at{540, 500};
        world.input.queuePointer(engine::PointerEvent::Kind::Down, at);
        frames(1);
        for (int i = 1; i <= 6; ++i) {
            world.input.queuePointer(engine::PointerEvent::Kind::Move, {at.x + i * 4.0f, at.y});
            frames(1);
        }
        world.input.queuePointer(engine::PointerEvent::Kind::Up, {at.x + 24.0f, at.y});
        frames(1);
    }
    std::string save() { return readFile(engine::App::persistentDataPath() + "/save.json"); }
    std::string counter() { return game::CoinAnimationManager::Instance()->coinsText->text; }
};

void writeSave(const TempDataDir& data, int lastCompleted, int coins) {
    std::filesystem::create_directories(data.path);
    std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":)" << lastCompleted
                                          << R"(,"num_coins":)" << coins << R"(,"num_levels_till_next_ad":3,"user_rated":false}})";
    answerFirstStart(data.path);
}

}  // namespace

// Back during a run opens the pause popup and the run stands still; RESUME, and back again, go
// on; HOME gives the level up and shows the home screen over it again; the game never quits.
TEST(Pause, BackDuringARunPausesItResumeAndBackAgainGoOnAndHomeGivesTheLevelUp) {
    TempDataDir data;
    writeSave(data, 0, 50);
    Play p;
    p.frames(90);
    p.dragToStart();
    p.frames(60);
    ASSERT_TRUE(p.runner()->gameStarted);

    struct Case {
        const char* name;
        bool byResume;  // else by the back key
    } cases[] = {{"RESUME", true}, {"back key", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.back();
        ASSERT_EQ(p.openPopup(), "pause");
        EXPECT_FALSE(p.world.quitRequested());
        p.frames(30);
        const float z = p.headZ();
        p.frames(120);
        EXPECT_EQ(p.headZ(), z) << "no forward movement while paused";
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(p.tappable("Popups/pause/Box/BtnResume")) << "the popup opens while the game stands still";
        EXPECT_TRUE(p.tappable("Popups/pause/Box/BtnHome"));
        if (c.byResume) p.tap("Popups/pause/Box/BtnResume");
        else p.back();
        p.frames(30);
        EXPECT_EQ(p.openPopup(), "");
        EXPECT_GT(p.headZ(), z) << "the run goes on";
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }

    p.back();
    ASSERT_EQ(p.openPopup(), "pause");
    p.frames(30);
    const int startsBefore = p.starts;
    p.tap("Popups/pause/Box/BtnHome");
    p.frames(90);
    EXPECT_EQ(p.starts, startsBefore + 1) << "the level is built again";
    EXPECT_EQ(p.controller().currentLevel, 1);
    EXPECT_FALSE(p.runner()->gameStarted);
    EXPECT_EQ(game::ScreenManager::Instance()->CurrentScreenId(), "main");
    EXPECT_TRUE(p.tappable("Menus/Screens/main/TapArea"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(p.world.quitRequested());
    EXPECT_NE(p.save().find(R"("last_level_completed":0,"num_coins":50)"), std::string::npos) << p.save();
}

// On the level-end panel back goes on as NEXT does (once, however often it is pressed); on the home
// screen it quits with the game saved.
TEST(Pause, BackOnTheLevelEndPanelGoesOnAsNextAndOnTheHomeScreenQuits) {
    TempDataDir data;
    writeSave(data, 0, 50);
    Play p;
    p.frames(90);
    p.dragToStart();
    p.frames(30);
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, game::EventParam());
    p.frames(4 * 60);
    ASSERT_TRUE(p.tappable("HUD/BtnNextLevel"));
    const int startsBefore = p.starts;
    p.back();
    p.back();
    p.frames(60);
    EXPECT_FALSE(p.world.quitRequested());
    EXPECT_EQ(p.starts, startsBefore + 1);
    EXPECT_EQ(p.controller().currentLevel, 2);
    EXPECT_EQ(p.openPopup(), "");

    p.back();
    EXPECT_TRUE(p.world.quitRequested()) << "back on the home screen quits";
    EXPECT_NE(p.save().find(R"("last_level_completed":1)"), std::string::npos) << p.save();
}

// The fifth level of a group fills the "NEXT GIFT" bar: the award popup opens with the group's coins,
// saved at once; COLLECT sends them to the counter. A replay of that level from the list gives none.
TEST(Gift, TheFifthLevelOfAGroupOpensTheGiftSavedAtOnceAndAReplayGivesNone) {
    TempDataDir data;
    writeSave(data, 3, 50);
    Play p;
    p.frames(90);
    ASSERT_EQ(p.controller().currentLevel, 4);
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, game::EventParam());
    for (int i = 0; i < 6 * 60 && p.openPopup() != "award"; ++i) p.frames(1);
    ASSERT_EQ(p.openPopup(), "award");
    EXPECT_NE(p.save().find(R"("last_level_completed":4,"num_coins":150)"), std::string::npos) << "saved as it opens: " << p.save();
    EXPECT_EQ(uidump::find(p.world, "Popups/award/Box/Title")["text"], "LEVEL GIFT!");
    EXPECT_EQ(p.counter(), "50") << "the counter waits for the coins to fly";
    p.frames(4 * 60);  // its COLLECT button comes after 3 s
    p.tap("Popups/award/Box/BtnClose");
    p.frames(3 * 60);
    EXPECT_EQ(p.counter(), "150");

    // The same level again, from the level list: completed, nothing more given.
    p.manager().StartLevel(4);
    p.frames(60);
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, game::EventParam());
    p.frames(6 * 60);
    EXPECT_EQ(p.openPopup(), "");
    EXPECT_EQ(p.manager().NumCoins, 150);
}
