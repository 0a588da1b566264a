/*
 * Drives the game manager through small CoreWorld set-ups whose options choose the coin counter,
 * ads, development values and data directory. A test steps the world by frames or seconds, calls
 * the manager directly, then checks its fields, the log lines and the save.json it wrote. Tests of
 * loading hand a world a prepared directory, or give two worlds the same one so that the second
 * reads what the first saved. LogCapture has to exist before the CoreWorld whenever loading
 * messages are checked, because they are logged while the world is being built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "engine/services/Localization.h"
#include "game/foundation/InvokeOnMainThread.h"
#include "game/foundation/Utilities.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/screens/ScreenManager.h"
#include "support/Files.h"
#include "support/LogCapture.h"

TEST(GameManager, ANewPlayerStartsLevelZeroAfterAFifthOfASecond) {
    LogCapture log;
    CoreOptions o;
    o.coinCounter = true;
    CoreWorld w(o);
    EXPECT_TRUE(log.has("[GameManager] Loading save object"));
    EXPECT_TRUE(log.has("[GameManager] Cannot find save file. Setting initial values..."));
    EXPECT_EQ(w.manager->NumCoins, 100);
    EXPECT_EQ(w.manager->LastCompletedLevel, -1);
    EXPECT_FALSE(w.manager->GameIsRunning);
    EXPECT_EQ(w.coinsText->text, "100");
    EXPECT_NE(game::InvokeOnMainThread::instance(), nullptr);

    // A frame is 1/60 s, so 11 frames give 0.183 s and the twelfth reaches the 0.2 s start delay.
    w.frames(11);  // 0.183 s
    EXPECT_EQ(w.level(), nullptr);
    w.frames(1);   // 0.2 s
    EXPECT_EQ(w.levelName(), "Level0");
    EXPECT_TRUE(w.manager->GameIsRunning);
    // A new player begins with 3 level starts to go, and the start of Level0 has used one.
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 2);
}

TEST(GameManager, ASavedGameIsReadBackAndStartsAfterTheLastCompletedLevel) {
    TempDataDir shared;
    CoreOptions o;
    o.dataDir = shared.path;
    {
        // The inner scope ends the first world before the second is built on the same directory,
        // so the second can learn these values only from the file.
        CoreWorld w(o);
        w.manager->LastCompletedLevel = 4;
        w.manager->UserRated = true;
        // The save takes the whole record, so the two fields assigned directly above reach the
        // file as well. The coins go from 100 to 120.
        w.manager->AddCoins(20, "test");  // saves
    }
    LogCapture log;
    CoreWorld w(o);
    EXPECT_TRUE(log.has("[GameManager] Saved object received"));
    EXPECT_TRUE(log.has("[GameManager] Found save file."));
    EXPECT_EQ(w.manager->NumCoins, 120);
    EXPECT_EQ(w.manager->LastCompletedLevel, 4);
    EXPECT_TRUE(w.manager->UserRated);
    // 0.2 s to the start, then the clearing pause of a player who has completed levels.
    w.seconds(0.2 + 0.49);
    // At 0.69 s the level is still due, since 0.2 s of start delay and 0.5 s of clearing end at
    // 0.7 s.
    EXPECT_EQ(w.level(), nullptr);
    w.frames(2);
    // The templates repeat: 5 % 3 = 2 picks Level2, while currentLevel keeps the unwrapped 5.
    EXPECT_EQ(w.levelName(), "Level2");  // index 5 of three templates
    EXPECT_EQ(w.controller->currentLevel, 5);
}

TEST(GameManager, MissingKeysOfARecordReadAsZeroAndFalse) {
    TempDataDir shared;
    // The record exists but holds a single key. That differs from having no save file: the absent
    // keys become 0 and false, not the new player's -1 completed level and 3 level starts.
    std::ofstream(shared.file("save.json")) << R"({"game_manager":{"num_coins":"42"}})";
    CoreOptions o;
    o.dataDir = shared.path;
    CoreWorld w(o);
    EXPECT_EQ(w.manager->NumCoins, 42);  // a numeric text reads as its number
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 0);
    EXPECT_FALSE(w.manager->UserRated);
}

TEST(GameManager, StoredNumbersAreHeldToWhatTheGameCanCountWith) {
    // One stored record, the values expected after loading, and the start of the warning that goes
    // with them. Keys absent from a record are expected as 0, which is why most rows are full of
    // zeros.
    struct Case {
        const char* record;
        int lastCompleted, coins, tillNextAd;
        const char* warning;  // "" when the values are fine
    } cases[] = {
        {R"({"last_level_completed":4,"num_coins":9,"num_levels_till_next_ad":2})", 4, 9, 2, ""},
        {R"({"last_level_completed":2147483647})", 1000000, 0, 0, "last_level_completed holds 2147483647, outside -1..1000000; using 1000000"},
        {R"({"last_level_completed":99999999999})", 1000000, 0, 0, "last_level_completed holds 99999999999"},
        {R"({"last_level_completed":-5})", -1, 0, 0, "last_level_completed holds -5, outside -1..1000000; using -1"},
        {R"({"num_levels_till_next_ad":-2147483648})", 0, 0, -1000000, "num_levels_till_next_ad holds -2147483648"},
        {R"({"num_coins":-30})", 0, 0, 0, "num_coins holds -30, outside 0..2147483647; using 0"},
        {R"({"num_coins":"abc"})", 0, 0, 0, "num_coins holds \"abc\", not a number; read as 0"},
        {R"({"num_coins":null})", 0, 0, 0, "num_coins holds null, not a number; read as 0"},
        {R"({"num_coins":[5]})", 0, 0, 0, "num_coins holds [5], not a number; read as 0"},
        {R"({"user_rated":"maybe"})", 0, 0, 0, "user_rated holds \"maybe\", not a switch; read as false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A fresh directory and world for each row keep one row's save and log lines out of the
        // next.
        TempDataDir shared;
        std::ofstream(shared.file("save.json")) << R"({"game_manager":)" << c.record << "}";
        CoreOptions o;
        o.dataDir = shared.path;
        LogCapture log;
        CoreWorld w(o);
        EXPECT_EQ(w.manager->LastCompletedLevel, c.lastCompleted);
        EXPECT_EQ(w.manager->NumCoins, c.coins);
        EXPECT_EQ(w.manager->NumLevelsTillNextAd, c.tillNextAd);
        if (*c.warning) EXPECT_TRUE(log.contains(std::string("[SaveManager] Record game_manager: ") + c.warning));
        else EXPECT_FALSE(log.contains("[SaveManager] Record game_manager:"));
        // The level that starts is the one after the held progress, labelled as such.
        w.seconds(0.2 + 0.6);
        // The upper limit leaves room for this addition: a stored 2147483647 is held to 1000000
        // and starts level 1000001, where adding one to the raw value would overflow an int. A
        // held -1 starts level 0.
        EXPECT_EQ(w.controller->currentLevel, c.lastCompleted + 1);
        // Starting the level counts down once more, so the row loaded at -1000000 checks that the
        // countdown stops at that floor too.
        EXPECT_GE(w.manager->NumLevelsTillNextAd, -1000000);
    }
}

TEST(GameManager, ACompletedLevelIsSavedAtOnce) {
    TempDataDir shared;
    CoreOptions o;
    o.dataDir = shared.path;
    CoreWorld w(o);
    // No frame has run, so no level start has set this flag yet.
    w.manager->GameIsRunning = true;
    ASSERT_TRUE(w.manager->LevelCompleted(0));
    // Read the file as it is now, as after a crash: the completion is in it.
    engine::Json doc = engine::Json::parse(readFile(shared.file("save.json")));
    EXPECT_EQ(doc["game_manager"]["last_level_completed"], 0);
    // A replay writes nothing new.
    std::filesystem::remove(shared.file("save.json"));
    // The file was deleted just before, so any save made by the replay would show up as a new
    // file.
    EXPECT_FALSE(w.manager->LevelCompleted(0));
    EXPECT_FALSE(std::filesystem::exists(shared.file("save.json")));
}

// A completion counts only for the level right after LastCompletedLevel. From -1 that is level 0,
// and after it level 1, so both 0 and 5 are refused. An accepted completion ends the running
// state, while a refused one changes neither field.
TEST(GameManager, CompletionsAreRecordedOnlyInOrder) {
    CoreWorld w;
    w.manager->GameIsRunning = true;
    EXPECT_TRUE(w.manager->LevelCompleted(0));
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);
    EXPECT_FALSE(w.manager->GameIsRunning);

    // The accepted completion cleared the flag. It is raised again so that the refused calls can
    // be seen to leave it alone.
    w.manager->GameIsRunning = true;
    EXPECT_FALSE(w.manager->LevelCompleted(0));  // a replay
    EXPECT_FALSE(w.manager->LevelCompleted(5));  // out of order
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);
    EXPECT_TRUE(w.manager->GameIsRunning);
}

// The countdown goes from 3 to 2 at the automatic start, to 1 with the retry, to 0 with the next
// level and to -1 with the last call. Retries therefore bring an ad nearer just as new levels do.
TEST(GameManager, EveryLevelStartCountsTowardTheNextInterstitial) {
    CoreWorld w;
    w.seconds(0.2);
    w.manager->StopDrawing = true;
    w.manager->StartLevel(0);  // a retry
    w.manager->StartNextLevel();
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 0);
    // Starting a level lifts the drawing stop that was set by hand above.
    EXPECT_FALSE(w.manager->StopDrawing);
    w.manager->StartLevel(0);
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, -1);  // may go below zero
}

TEST(GameManager, InterstitialPacingNeedsBothLevelStartsAndTime) {
    int finished = 0;
    LogCapture log;
    CoreOptions o;
    o.timeBetweenAds = 30;
    o.minLevelsTillNextAd = 4;
    o.ads = true;
    CoreWorld w(o);
    w.frames(1);  // the ads manager starts its adapter
    ASSERT_NE(w.ads->adapter(), nullptr);
    game::GameManager& m = *w.manager;
    // Counts requests to the ad service by their log line. The log keeps growing over the cases,
    // so each case compares the count before and after.
    auto asked = [&] { return log.count("[AdMob] Showing interstitial ad"); };
    const double now = game::Utilities::SystemTimeInMilliseconds();

    struct Case {
        const char* what;
        int levelsLeft;
        double nextAdAt;
        bool serviceAnswers;
        bool shown;
    };
    const Case cases[] = {
        {"level starts still to go", 1, now - 1000, true, false},
        {"time not yet passed", 0, now + 10, true, false},
        {"service refuses", 0, now - 1000, false, false},
        {"both conditions met", 0, now - 1000, true, true},
        {"counter below zero", -3, now - 1000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pacing values are set anew for each case, as an ad shown in an earlier one would
        // have reset them.
        m.NumLevelsTillNextAd = c.levelsLeft;
        m.NextAdAt = c.nextAdAt;
        w.ads->interstitialReady(c.serviceAnswers);
        const int askedBefore = asked();
        const bool shown = m.TryShowInterstitialAd([&] { ++finished; });
        EXPECT_EQ(shown, c.shown);
        if (c.shown) {
            // A shown ad restarts both conditions: the counter returns to minLevelsTillNextAd, and
            // the 30 seconds of timeBetweenAds become 30000 ms from now. The tolerance of 50 ms
            // covers the clock moving on between the call and the check.
            EXPECT_EQ(m.NumLevelsTillNextAd, 4);
            EXPECT_NEAR(m.NextAdAt, game::Utilities::SystemTimeInMilliseconds() + 30000, 50);
        } else {
            // A refusal leaves counter and time untouched, so an ad that was due stays due for a
            // later call.
            EXPECT_EQ(m.NumLevelsTillNextAd, c.levelsLeft);
            EXPECT_EQ(m.NextAdAt, c.nextAdAt);
        }
        // The service is asked only once the counter and the clock allow it.
        EXPECT_EQ(asked() - askedBefore, c.levelsLeft <= 0 && c.nextAdAt <= now ? 1 : 0);
    }
    // Counting restarts here so that only the close below is measured. Two cases above showed an
    // ad and handed over a callback, yet one close has to give exactly 1.
    finished = 0;
    w.ads->adapter()->NotifyInterstitialAdClosed();
    EXPECT_EQ(finished, 1);  // runs the caller's callback when the ad has finished
}

TEST(GameManager, WithoutAnAdServiceNoInterstitialIsShown) {
    CoreWorld w;
    // Counter and time both permit an ad, so the refusal comes from the absent ad service, and the
    // counter is not reset.
    w.manager->NumLevelsTillNextAd = 0;
    w.manager->NextAdAt = 0;
    EXPECT_FALSE(w.manager->TryShowInterstitialAd());
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 0);
}

TEST(GameManager, AddCoinsReportsSavesAndRefreshesTheCounter) {
    CoreOptions o;
    o.coinCounter = true;
    CoreWorld w(o);

    w.manager->AddCoins(-30, "dress_07");
    EXPECT_EQ(w.manager->NumCoins, 70);
    // The file is compared as a whole, so a renamed, added or reordered key in the record fails
    // here. 100 - 30 leaves 70.
    EXPECT_EQ(readFile(w.file("save.json")),
              R"({"game_manager":{"last_level_completed":-1,"num_coins":70,"num_levels_till_next_ad":3,"user_rated":false}})");
    EXPECT_EQ(w.coinsText->text, "70");

    // Passing false skips the counter's refresh but not the save: the file has 120 while the text
    // still reads 70.
    w.manager->AddCoins(50, false, "daily_gift");
    EXPECT_EQ(w.manager->NumCoins, 120);
    EXPECT_NE(readFile(w.file("save.json")).find(R"("num_coins":120)"), std::string::npos);
    EXPECT_EQ(w.coinsText->text, "70");  // counter left as it was
}

TEST(GameManager, CoinsStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    CoreWorld w;
    w.manager->NumCoins = 2147483600;
    // The sum would be 2147484600, above the int maximum of 2147483647, and is held at that
    // maximum.
    w.manager->AddCoins(1000, "big");
    EXPECT_EQ(w.manager->NumCoins, 2147483647);
    // Adding is bounded by the int range and not by zero, unlike loading, which raises a negative
    // stored amount to 0.
    w.manager->NumCoins = -2147483600;
    w.manager->AddCoins(-1000, "big");
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no plain
    // int literal.
    EXPECT_EQ(w.manager->NumCoins, -2147483647 - 1);
}

TEST(GameManager, AnimatedCoinsAreAddedAndHandedToTheCoinCounterWithoutSaving) {
    CoreOptions o;
    o.coinCounter = true;
    CoreWorld w(o);
    auto* counter = game::CoinAnimationManager::InstanceIfExists();
    ASSERT_NE(counter, nullptr);
    // The coins belong to the player at once, but the counter text follows the pictures. 25 coins
    // at ten a picture round up to 3 pictures.
    w.manager->AddCoinsAnimate(25, nullptr, 0.5f, [] {});
    EXPECT_EQ(w.manager->NumCoins, 125);
    EXPECT_EQ(counter->numCoinsAnimating, 3);  // ten coins a picture
    EXPECT_EQ(w.coinsText->text, "100");
    w.seconds(0.45);
    EXPECT_EQ(w.coinsText->text, "100");  // the flights wait for the start delay
    // This brings the total to 0.55 s, past the 0.5 s start delay.
    w.seconds(0.1);
    EXPECT_EQ(w.coinsText->text, "125");
    std::ifstream saved(w.file("save.json"));
    // Nothing else in this test saves, so the file must not exist at all.
    EXPECT_FALSE(saved.good());  // not saved
}

// A language change initialises the manager again from the save. The values checked afterwards
// must therefore have been saved first, and must not fall back to those of a new player.
TEST(GameManager, ChangingTheLanguageKeepsEarnedCoinsAndRestartsTheAdTimer) {
    LogCapture log;
    CoreOptions o;
    o.ads = true;
    CoreWorld w(o);
    w.t.make("ScreenManager")->addComponent<game::ScreenManager>();
    w.seconds(0.2);
    w.manager->AddCoins(40, "spin");
    w.manager->LevelCompleted(0);
    // With the time cleared, a value in the future afterwards can come only from the timer being
    // restarted.
    w.manager->NextAdAt = 0;
    const std::string before = engine::Localization::currentLanguage();
    const int screensShown = log.countContaining("[ScreenController] Showing screen ");
    // Even choosing the language already in use runs the whole restart.
    w.manager->changeLanguage(before);
    EXPECT_EQ(w.manager->NumCoins, 140);
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);  // saved with the language change, read back
    // The 2 left after the first level start is read back; a new player's value would be 3.
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 2);
    EXPECT_GT(w.manager->NextAdAt, game::Utilities::SystemTimeInMilliseconds());
    EXPECT_EQ(log.countContaining("[ScreenController] Showing screen ") - screensShown, 1);  // the screens start over on the home screen
    EXPECT_EQ(w.ads->manager->OnInterstitialAdShowing.size(), 2u);  // subscribed again by the re-initialisation
}

TEST(GameManager, TheInterceptShowsWhileAnInterstitialOpens) {
    CoreOptions o;
    o.ads = true;
    CoreWorld w(o);
    engine::GameObject* intercept = w.t.make("Intercept");
    intercept->setActive(false);
    w.manager->adShowingIntercept = intercept;
    game::MobileAdsManager& ads = *w.ads->manager;
    // One handler on each event shows that the manager has subscribed. The events are then raised
    // by hand, so no real ad is needed.
    ASSERT_EQ(ads.OnInterstitialAdShowing.size(), 1u);
    ASSERT_EQ(ads.OnInterstitialAdShown.size(), 1u);
    ads.OnInterstitialAdShowing.invoke();
    EXPECT_TRUE(intercept->activeSelf());
    // The fade is found on the manager's own object, not on the intercept.
    auto* fade = w.manager->gameObject()->getComponent<game::UIAnimation>();
    ASSERT_NE(fade, nullptr);  // the game state's group fades in over 0.2 s
    EXPECT_FLOAT_EQ(fade->duration, 0.2f);
    ads.OnInterstitialAdShown.invoke();
    EXPECT_FALSE(intercept->activeSelf());
    // A handler kept by the ad service after the manager is gone does nothing.
    w.t.world.destroyImmediate(w.manager->gameObject());
    ads.OnInterstitialAdShowing.invoke();
    EXPECT_FALSE(intercept->activeSelf());
}

TEST(GameManager, DevelopmentStartLevelAndCoinsApplyOnlyInADevelopmentBuild) {
    CoreOptions o;
    o.startOnLevel = 5;
    o.startWithCoins = 999;
    CoreWorld w(o);
    if (engine::App::isDevelopmentBuild()) {
        // Starting on level 5 is done by pretending that level 4 was the last one completed, so
        // the normal start then picks 5.
        EXPECT_EQ(w.manager->LastCompletedLevel, 4);
        EXPECT_EQ(w.manager->NumCoins, 999);
        w.seconds(0.2 + 0.5);
        EXPECT_EQ(w.controller->currentLevel, 5);
    } else {
        EXPECT_EQ(w.manager->LastCompletedLevel, -1);
        EXPECT_EQ(w.manager->NumCoins, 100);
    }
}

TEST(GameManager, LevelLockingFollowsTheLastCompletedLevel) {
    CoreWorld w;
    w.manager->LastCompletedLevel = 2;
    // With level 2 completed, level 3 is the next to play and open; level 4 is the first locked
    // one.
    EXPECT_FALSE(w.manager->IsLevelLocked(3));
    EXPECT_TRUE(w.manager->IsLevelLocked(4));
    w.manager->disableLevelLocking = true;
    // The switch opens level 4 in a development build only. Elsewhere it is ignored and the level
    // stays locked.
    EXPECT_EQ(w.manager->IsLevelLocked(4), !engine::App::isDevelopmentBuild());
    EXPECT_EQ(w.manager->Debug_DisableLevelLocking(), engine::App::isDevelopmentBuild());
}

TEST(GameManager, ASecondManagerStaysInert) {
    LogCapture log;
    CoreWorld w;
    engine::GameObject* g = w.t.make("Duplicate");
    // The object is kept inactive until gameController is assigned, so the duplicate is fully
    // wired when activation makes it try to become the instance.
    g->setActive(false);
    auto* dup = g->addComponent<game::GameManager>();
    dup->gameController = w.controller;
    g->setActive(true);
    EXPECT_TRUE(log.has("[SingletonComponent] Instance already set for type GameManager"));
    EXPECT_EQ(game::GameManager::Instance(), w.manager);
    // The duplicate must not register with the save store either, or two managers would write the
    // same record.
    EXPECT_EQ(w.store->registeredCount(), 1u);
    w.seconds(0.2);
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 2);  // one level start, not two
    // A second level start would have left another level in the container.
    EXPECT_EQ(w.container->childCount(), 1);
}
