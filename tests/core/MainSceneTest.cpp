/*
 * Plays the main scene twice over one data directory, first as a new player and then as a
 * returning one. The first run goes from the start delay through a completed level to the next,
 * checking log, analytics lines, level label and the complete save file on the way. The second run
 * must take up the saved coins and progress. The order matters: the first run has to end, and save
 * on quitting, before the second is created.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/services/SdkLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/daily/DayStamp.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/MainSceneRun.h"

namespace {

using MainRun = MainSceneRun;

// Looks for an SDK call by its exact compact JSON text, so the keys must be given in the order in
// which they were logged.
bool hasLine(const std::string& compact) {
    for (auto& l : engine::SdkLog::readAll())
        if (l.dump() == compact) return true;
    return false;
}

}  // namespace

TEST(MainScene, AFreshPlayerGetsTheFirstLevelAndASecondRunKeepsTheProgress) {
    TempDataDir data;
    {
        LogCapture log;
        MainRun run;
        std::vector<long long> startedAtFrame;
        int probe = 0;
        // Listening begins before any frame has run, so that the first level start cannot be
        // missed. Only the address of probe is used, never its value.
        game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED,
                                           game::EventListener(&probe, "probe", [&](game::EventParam&) {
                                               startedAtFrame.push_back(engine::Time::frameCount());
                                           }));
        run.frames(11);
        EXPECT_EQ(run.level(), nullptr);
        run.frames(1);  // 0.2 s
        ASSERT_NE(run.level(), nullptr);
        EXPECT_EQ(run.level()->name, "Level01");
        // Comparing the list proves both the frame and that the level started just once.
        EXPECT_EQ(startedAtFrame, std::vector<long long>{12});
        // Brings the run to 120 frames, or 2 s, before the start-up records are checked.
        run.frames(108);

        EXPECT_TRUE(log.has("[GameManager] Cannot find save file. Setting initial values..."));
        EXPECT_TRUE(log.has("Save file path: " + data.file("save.json")));
        EXPECT_TRUE(hasLine(R"({"sdk":"analytics","call":"design","event":"FirstAppLaunch"})"));
        EXPECT_TRUE(hasLine(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})"));
        // The label and the analytics count levels from 1, while the controller counts from 0.
        EXPECT_EQ(run.world.find("HUD/TopContainer/TxtLevel")->getComponent<engine::Text>()->text, "LEVEL 1");

        // Adding coins saves, which produces the file compared below: 100 + 25 = 125, and 2 level
        // starts left after the first.
        run.manager().AddCoins(25, "test");
        // A first start stamps today, so the first daily spin and gift come tomorrow. The gameplay
        // tutorial waits for play to begin, so nobody has seen it yet.
        const std::string today = game::DayStamp::Now();
        // The complete text is compared, so the order of the managers' records is checked too. A
        // manager that saves a new key needs that key added here.
        EXPECT_EQ(readFile(data.file("save.json")),
                  R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":0},)"
                  R"("game_manager":{"last_level_completed":-1,"num_coins":125,"num_levels_till_next_ad":2,"user_rated":false},)"
                  R"("daily_spin_manager":{"timestamp":")" + today + R"("},"daily_gift_manager":{"timestamp":")" + today + R"("},)"
              R"("tutorial_manager":{"gameplayCompleted":false,"letterHintCompleted":false,"shuffleHintCompleted":false,)"
              R"("tileHintCompleted":false,"extraWordsCompleted":false},)"
              R"("sound_manager":{"is_music_on":true,"is_sound_effects_on":true,"is_vibration_on":true},)"
              R"("shop_manager":{"unlocked_items":[],"category_defaults":{}},)"
              R"("theme_manager":{"active_theme_index":0,"unlocked_themes":[]}})");

        // Finish the level and take the next-level button.
        game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, game::EventParam());
        engine::GameObject* next = run.world.find("HUD/BtnNextLevel");
        // The level-complete panel offers it once revealed (2 s), faded in and its bar filled.
        EXPECT_FALSE(next->activeSelf());
        // 120 frames of delay, 18 for the fade, 36 for the bar and 4 to spare: 178 in all.
        run.frames(120 + 18 + 36 + 4);
        ASSERT_TRUE(next->activeSelf());
        next->getComponent<engine::Button>()->press();
        // The 0.5 s of clearing take 30 frames, and one more lets the next level appear.
        run.frames(31);
        EXPECT_EQ(run.level()->name, "Level02");
        EXPECT_EQ(run.controller().currentLevel, 1);
        EXPECT_FALSE(next->activeSelf());
    }
    // The quit saved the completion; the next run reads it back.
    EXPECT_NE(readFile(data.file("save.json")).find(R"("last_level_completed":0)"), std::string::npos);
    {
        LogCapture log;
        MainRun run;
        EXPECT_TRUE(log.has("[GameManager] Found save file."));
        EXPECT_EQ(run.manager().NumCoins, 125);
        EXPECT_EQ(run.manager().LastCompletedLevel, 0);
        // 41 frames stop one short of the 42 that 0.2 s and 0.5 s need together. A player with
        // completed levels waits for the clearing even at the first start, unlike the new player
        // above.
        run.frames(12 + 29);  // 0.2 s, then 0.5 s of clearing
        EXPECT_EQ(run.level(), nullptr);
        run.frames(1);
        ASSERT_NE(run.level(), nullptr);
        EXPECT_EQ(run.level()->name, "Level02");
        // With a save present the launch is reported as AppLaunch instead of FirstAppLaunch.
        EXPECT_TRUE(hasLine(R"({"sdk":"analytics","call":"design","event":"AppLaunch"})"));
    }
}
