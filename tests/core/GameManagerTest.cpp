#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "core/Override.h"
#include "engine/services/Localization.h"
#include "game/core/Links.h"
#include "game/services/InvokeOnMainThread.h"
#include "game/services/Utilities.h"
#include "support/LogCapture.h"

using game::Links;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(GameManager, ANewPlayerStartsLevelZeroAfterAFifthOfASecond) {
    LogCapture log;
    std::vector<int> coinTexts;
    Override<decltype(Links::SetCoinsText)> counter(Links::SetCoinsText, [&](int c) { coinTexts.push_back(c); });
    CoreWorld w;
    EXPECT_TRUE(log.has("[GameManager] Loading save object"));
    EXPECT_TRUE(log.has("[GameManager] Cannot find save file. Setting initial values..."));
    EXPECT_EQ(w.manager->NumCoins, 100);
    EXPECT_EQ(w.manager->LastCompletedLevel, -1);
    EXPECT_FALSE(w.manager->GameIsRunning);
    EXPECT_EQ(coinTexts, std::vector<int>{100});
    EXPECT_NE(game::InvokeOnMainThread::instance(), nullptr);

    w.frames(11);  // 0.183 s
    EXPECT_EQ(w.level(), nullptr);
    w.frames(1);   // 0.2 s
    EXPECT_EQ(w.levelName(), "Level0");
    EXPECT_TRUE(w.manager->GameIsRunning);
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 2);
}

TEST(GameManager, ASavedGameIsReadBackAndStartsAfterTheLastCompletedLevel) {
    TempDataDir shared;
    CoreOptions o;
    o.dataDir = shared.path;
    {
        CoreWorld w(o);
        w.manager->LastCompletedLevel = 4;
        w.manager->UserRated = true;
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
    EXPECT_EQ(w.level(), nullptr);
    w.frames(2);
    EXPECT_EQ(w.levelName(), "Level2");  // index 5 of three templates
    EXPECT_EQ(w.controller->currentLevel, 5);
}

TEST(GameManager, MissingKeysOfARecordReadAsZeroAndFalse) {
    TempDataDir shared;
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
        EXPECT_EQ(w.controller->currentLevel, c.lastCompleted + 1);
        EXPECT_GE(w.manager->NumLevelsTillNextAd, -1000000);
    }
}

TEST(GameManager, ACompletedLevelIsSavedAtOnce) {
    TempDataDir shared;
    CoreOptions o;
    o.dataDir = shared.path;
    CoreWorld w(o);
    w.manager->GameIsRunning = true;
    ASSERT_TRUE(w.manager->LevelCompleted(0));
    // Read the file as it is now, as after a crash: the completion is in it.
    engine::Json doc = engine::Json::parse(readFile(shared.file("save.json")));
    EXPECT_EQ(doc["game_manager"]["last_level_completed"], 0);
    // A replay writes nothing new.
    std::filesystem::remove(shared.file("save.json"));
    EXPECT_FALSE(w.manager->LevelCompleted(0));
    EXPECT_FALSE(std::filesystem::exists(shared.file("save.json")));
}

TEST(GameManager, CompletionsAreRecordedOnlyInOrder) {
    CoreWorld w;
    w.manager->GameIsRunning = true;
    EXPECT_TRUE(w.manager->LevelCompleted(0));
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);
    EXPECT_FALSE(w.manager->GameIsRunning);

    w.manager->GameIsRunning = true;
    EXPECT_FALSE(w.manager->LevelCompleted(0));  // a replay
    EXPECT_FALSE(w.manager->LevelCompleted(5));  // out of order
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);
    EXPECT_TRUE(w.manager->GameIsRunning);
}

TEST(GameManager, EveryLevelStartCountsTowardTheNextInterstitial) {
    std::vector<int> reported;
    Override<decltype(Links::sendLevelStartEvent)> analytics(Links::sendLevelStartEvent, [&](int i) { reported.push_back(i); });
    CoreWorld w;
    w.seconds(0.2);
    w.manager->StopDrawing = true;
    w.manager->StartLevel(0);  // a retry
    w.manager->StartNextLevel();
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 0);
    EXPECT_FALSE(w.manager->StopDrawing);
    EXPECT_EQ(reported, (std::vector<int>{0, 0, 0}));
    w.manager->StartLevel(0);
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, -1);  // may go below zero
}

TEST(GameManager, InterstitialPacingNeedsBothLevelStartsAndTime) {
    int asked = 0, finished = 0;
    bool serviceAnswer = true;
    std::function<void()> pendingFinish;
    Override<decltype(Links::ShowInterstitialAd)> ads(Links::ShowInterstitialAd, [&](std::function<void()> done) {
        ++asked;
        pendingFinish = done;
        return serviceAnswer;
    });
    CoreOptions o;
    o.timeBetweenAds = 30;
    o.minLevelsTillNextAd = 4;
    CoreWorld w(o);
    game::GameManager& m = *w.manager;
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
        m.NumLevelsTillNextAd = c.levelsLeft;
        m.NextAdAt = c.nextAdAt;
        serviceAnswer = c.serviceAnswers;
        const int askedBefore = asked;
        const bool shown = m.TryShowInterstitialAd([&] { ++finished; });
        EXPECT_EQ(shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(m.NumLevelsTillNextAd, 4);
            EXPECT_NEAR(m.NextAdAt, game::Utilities::SystemTimeInMilliseconds() + 30000, 50);
        } else {
            EXPECT_EQ(m.NumLevelsTillNextAd, c.levelsLeft);
            EXPECT_EQ(m.NextAdAt, c.nextAdAt);
        }
        // The service is asked only once the counter and the clock allow it.
        EXPECT_EQ(asked - askedBefore, c.levelsLeft <= 0 && c.nextAdAt <= now ? 1 : 0);
    }
    ASSERT_TRUE(pendingFinish);
    finished = 0;
    pendingFinish();
    EXPECT_EQ(finished, 1);  // runs the caller's callback when the ad has finished
}

TEST(GameManager, WithoutAnAdServiceNoInterstitialIsShown) {
    Override<decltype(Links::ShowInterstitialAd)> ads(Links::ShowInterstitialAd, {});
    CoreWorld w;
    w.manager->NumLevelsTillNextAd = 0;
    w.manager->NextAdAt = 0;
    EXPECT_FALSE(w.manager->TryShowInterstitialAd());
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 0);
}

TEST(GameManager, AddCoinsReportsSavesAndRefreshesTheCounter) {
    std::vector<std::string> reports;
    std::vector<int> coinTexts;
    Override<decltype(Links::sendSpentCoinEvent)> spent(Links::sendSpentCoinEvent, [&](const std::string& id, int n) {
        reports.push_back("spent " + id + " " + std::to_string(n));
    });
    Override<decltype(Links::sendEarnCoinEvent)> earned(Links::sendEarnCoinEvent, [&](int n) {
        reports.push_back("earned " + std::to_string(n));
    });
    Override<decltype(Links::SetCoinsText)> counter(Links::SetCoinsText, [&](int c) { coinTexts.push_back(c); });
    CoreWorld w;
    coinTexts.clear();

    w.manager->AddCoins(-30, "dress_07");
    EXPECT_EQ(w.manager->NumCoins, 70);
    EXPECT_EQ(readFile(w.file("save.json")),
              R"({"game_manager":{"last_level_completed":-1,"num_coins":70,"num_levels_till_next_ad":3,"user_rated":false}})");
    EXPECT_EQ(coinTexts, std::vector<int>{70});

    w.manager->AddCoins(50, false, "daily_gift");
    EXPECT_EQ(w.manager->NumCoins, 120);
    EXPECT_NE(readFile(w.file("save.json")).find(R"("num_coins":120)"), std::string::npos);
    EXPECT_EQ(coinTexts, std::vector<int>{70});  // counter left as it was

    w.manager->AddCoins(0, "nothing");
    EXPECT_EQ(reports, (std::vector<std::string>{"spent dress_07 30", "earned 50", "earned 0"}));
}

TEST(GameManager, CoinsStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    CoreWorld w;
    w.manager->NumCoins = 2147483600;
    w.manager->AddCoins(1000, "big");
    EXPECT_EQ(w.manager->NumCoins, 2147483647);
    w.manager->NumCoins = -2147483600;
    w.manager->AddCoins(-1000, "big");
    EXPECT_EQ(w.manager->NumCoins, -2147483647 - 1);
}

TEST(GameManager, AnimatedCoinsAreAddedAndHandedToTheCoinCounterWithoutSaving) {
    std::vector<std::string> calls;
    Override<decltype(Links::AnimateCoins)> anim(Links::AnimateCoins, [&](int from, int to, engine::GameObject*, float force,
                                                                             float delay, std::function<void()> task) {
        calls.push_back(std::to_string(from) + "->" + std::to_string(to) + " force " + std::to_string(int(force)) +
                        " delay " + std::to_string(delay) + (task ? " task" : ""));
    });
    CoreWorld w;
    w.manager->AddCoinsAnimate(25, nullptr, 0.5f, [] {});
    EXPECT_EQ(w.manager->NumCoins, 125);
    EXPECT_EQ(calls, std::vector<std::string>{"100->125 force 100 delay 0.500000 task"});
    std::ifstream saved(w.file("save.json"));
    EXPECT_FALSE(saved.good());  // not saved
}

TEST(GameManager, ChangingTheLanguageKeepsEarnedCoinsAndRestartsTheAdTimer) {
    int screensInitialised = 0;
    int showingSubscriptions = 0;
    Override<decltype(Links::initializeScreens)> screens(Links::initializeScreens, [&] { ++screensInitialised; });
    Override<decltype(Links::SubscribeInterstitialAdShowing)> sub(Links::SubscribeInterstitialAdShowing,
                                                                  [&](std::function<void()>) { ++showingSubscriptions; });
    CoreWorld w;
    w.seconds(0.2);
    w.manager->AddCoins(40, "spin");
    w.manager->LevelCompleted(0);
    w.manager->NextAdAt = 0;
    const std::string before = engine::Localization::currentLanguage();
    w.manager->changeLanguage(before);
    EXPECT_EQ(w.manager->NumCoins, 140);
    EXPECT_EQ(w.manager->LastCompletedLevel, 0);  // saved with the language change, read back
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 2);
    EXPECT_GT(w.manager->NextAdAt, game::Utilities::SystemTimeInMilliseconds());
    EXPECT_EQ(screensInitialised, 1);
    EXPECT_EQ(showingSubscriptions, 2);  // subscribed again by the re-initialisation
}

TEST(GameManager, TheInterceptShowsWhileAnInterstitialOpens) {
    std::vector<std::function<void()>> showing, shown;
    std::vector<std::string> fades;
    Override<decltype(Links::SubscribeInterstitialAdShowing)> a(Links::SubscribeInterstitialAdShowing,
                                                                [&](std::function<void()> h) { showing.push_back(h); });
    Override<decltype(Links::SubscribeInterstitialAdShown)> b(Links::SubscribeInterstitialAdShown,
                                                              [&](std::function<void()> h) { shown.push_back(h); });
    Override<decltype(Links::PlayOpacity)> fade(Links::PlayOpacity, [&](engine::GameObject& g, float from, float to, float d) {
        fades.push_back(g.name + " " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(d));
    });
    CoreWorld w;
    engine::GameObject* intercept = w.t.make("Intercept");
    intercept->setActive(false);
    w.manager->adShowingIntercept = intercept;
    ASSERT_EQ(showing.size(), 1u);
    ASSERT_EQ(shown.size(), 1u);
    showing[0]();
    EXPECT_TRUE(intercept->activeSelf());
    EXPECT_EQ(fades, std::vector<std::string>{"GameManager 0.000000 1.000000 0.200000"});
    shown[0]();
    EXPECT_FALSE(intercept->activeSelf());
    // A handler kept by the ad service after the manager is gone does nothing.
    w.t.world.destroyImmediate(w.manager->gameObject());
    showing[0]();
    EXPECT_FALSE(intercept->activeSelf());
}

TEST(GameManager, DevelopmentStartLevelAndCoinsApplyOnlyInADevelopmentBuild) {
    CoreOptions o;
    o.startOnLevel = 5;
    o.startWithCoins = 999;
    CoreWorld w(o);
    if (engine::App::isDevelopmentBuild()) {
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
    EXPECT_FALSE(w.manager->IsLevelLocked(3));
    EXPECT_TRUE(w.manager->IsLevelLocked(4));
    w.manager->disableLevelLocking = true;
    EXPECT_EQ(w.manager->IsLevelLocked(4), !engine::App::isDevelopmentBuild());
    EXPECT_EQ(w.manager->Debug_DisableLevelLocking(), engine::App::isDevelopmentBuild());
}

TEST(GameManager, ASecondManagerStaysInert) {
    LogCapture log;
    CoreWorld w;
    engine::GameObject* g = w.t.make("Duplicate");
    g->setActive(false);
    auto* dup = g->addComponent<game::GameManager>();
    dup->gameController = w.controller;
    g->setActive(true);
    EXPECT_TRUE(log.has("[SingletonComponent] Instance already set for type GameManager"));
    EXPECT_EQ(game::GameManager::Instance(), w.manager);
    EXPECT_EQ(w.store->registeredCount(), 1u);
    w.seconds(0.2);
    EXPECT_EQ(w.manager->NumLevelsTillNextAd, 2);  // one level start, not two
    EXPECT_EQ(w.container->childCount(), 1);
}
