#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "core/Override.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/services/Haptics.h"
#include "game/core/EffectPlayer.h"
#include "game/core/GameConstants.h"
#include "game/core/Links.h"
#include "game/mechanics/ActionMenuController.h"
#include "support/LogCapture.h"

using game::EventManager;
using game::EventParam;
using game::Links;
using LE = game::GameConstants::LEVEL_EVENTS;

namespace {

// Records the calls the lifecycle makes into other subsystems.
struct Calls {
    std::vector<std::string> log;
    Override<decltype(Links::FeedbackShow)> show{Links::FeedbackShow, [this](engine::GameObject& g) { log.push_back("show " + g.name); }};
    Override<decltype(Links::FeedbackHide)> hide{Links::FeedbackHide, [this](engine::GameObject& g, std::function<void()>) {
                                                     log.push_back("hide " + g.name);
                                                 }};
    Override<decltype(Links::FeedbackSetText)> text{Links::FeedbackSetText, [this](engine::GameObject& g, const std::string& t) {
                                                        log.push_back("text " + g.name + " " + t);
                                                    }};
    Override<decltype(Links::PlaySound)> sound{Links::PlaySound, [this](const std::string& id) { log.push_back("sound " + id); }};
    Override<decltype(Links::SetGameplayCompleted)> tutorial{Links::SetGameplayCompleted, [this](bool on) {
                                                                  log.push_back(std::string("gameplayCompleted ") + (on ? "true" : "false"));
                                                              }};
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

// A lifecycle with banners and effects wired in, the first level already built.
struct Lifecycle {
    Calls calls;
    CoreWorld w;
    engine::GameObject* success;
    engine::GameObject* praise;
    engine::GameObject* fail;
    game::EffectPlayer* effect;
    game::EffectPlayer* confetti;
    engine::ParticleSystem* particles;

    explicit Lifecycle(CoreOptions o = {}) : w(o) {
        success = w.t.make("SuccessBanner");
        praise = w.t.make("PraiseBanner");
        fail = w.t.make("FailBanner");
        effect = w.t.make("Sparkles")->addComponent<game::EffectPlayer>();
        particles = w.t.make("Burst", effect->gameObject())->addComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        confetti = w.t.make("Confetti")->addComponent<game::EffectPlayer>();
        effect->gameObject()->setActive(false);
        confetti->gameObject()->setActive(false);
        w.controller->levelSuccessFeedback = success;
        w.controller->levelSuccessTextFeedback = praise;
        w.controller->levelFailFeedback = fail;
        w.controller->successEffectArray = {effect};
        w.controller->conffettiEffectArray = {confetti};
        w.seconds(0.2);
    }
    void raise(const char* name) { EventManager::TriggerEvent(name, EventParam()); }
};

}  // namespace

TEST(GameController, TheLevelListRepeatsAndTheLabelsShowTheLevelNumber) {
    Calls calls;
    CoreOptions o;
    o.levels = 20;
    CoreWorld w(o);
    engine::GameObject* banner = w.t.make("SuccessBanner");
    w.controller->levelSuccessFeedback = banner;
    w.seconds(0.2);
    w.controller->SetupGame(23);
    EXPECT_EQ(w.levelName(), "Level3");
    EXPECT_EQ(w.controller->currentLevel, 23);
    EXPECT_EQ(w.controller->currentLevelScreen.get(), w.level());
    EXPECT_EQ(w.label->text, "LEVEL 24");
    EXPECT_TRUE(calls.has("text SuccessBanner LEVEL 24 COMPLETED"));
    EXPECT_EQ(w.level()->transform().position(), engine::Vec3(0, 0, 0));
}

TEST(GameController, LevelStartedIsRaisedOnceTheLevelIsBuiltAndLabelled) {
    CoreWorld w;
    std::vector<std::string> seen;
    int owner = 0;
    EventManager::StartListening(LE::LEVEL_STARTED, game::EventListener(&owner, "probe", [&](EventParam&) {
        seen.push_back(w.levelName() + " " + w.label->text);
    }));
    w.seconds(0.2);
    EXPECT_EQ(seen, std::vector<std::string>{"Level0 LEVEL 1"});
}

TEST(GameController, OnlyANewPlayersFirstLevelIsBuiltWithoutThePause) {
    CoreWorld w;
    w.seconds(0.2);
    EXPECT_EQ(w.levelName(), "Level0");
    engine::Ref<engine::GameObject> first(w.level());

    w.manager->LevelCompleted(0);
    w.manager->StartLevel(1);
    w.frames(1);
    EXPECT_TRUE(first);  // the old level stays until the new one is built
    EXPECT_EQ(w.label->text, "LEVEL 1");
    w.seconds(0.5 - 2.0 / 60);
    EXPECT_EQ(w.controller->currentLevel, 0);
    w.frames(1);
    EXPECT_EQ(w.controller->currentLevel, 1);
    EXPECT_EQ(w.label->text, "LEVEL 2");
    w.frames(1);  // removal completes at the end of the frame
    EXPECT_FALSE(first);
    EXPECT_EQ(w.container->childCount(), 1);
    EXPECT_EQ(w.levelName(), "Level1");
}

TEST(GameController, EachSetupReportsLaunchAndLevelStart) {
    CoreWorld w;
    w.seconds(0.2);
    w.controller->SetupGame(0);  // a retry of the first level
    w.seconds(0.5);
    w.manager->LastCompletedLevel = 0;
    w.controller->SetupGame(1);
    w.seconds(0.5);
    const std::vector<std::string> expected = {
        R"({"sdk":"analytics","call":"design","event":"FirstAppLaunch"})",
        R"({"sdk":"publisher","call":"levelStarted","level":1})",
        R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})",
        R"({"sdk":"analytics","call":"design","event":"FirstAppLaunch"})",
        R"({"sdk":"publisher","call":"levelStarted","level":1})",
        R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})",
        R"({"sdk":"analytics","call":"design","event":"AppLaunch"})",
        R"({"sdk":"publisher","call":"levelStarted","level":2})",
        R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 2"})",
    };
    EXPECT_EQ(CoreWorld::analytics(), expected);
}

TEST(GameController, ACompletionRecordsRewardsAndOffersTheNextLevel) {
    engine::Haptics::reset();
    Lifecycle l;
    l.w.tutorial->setActive(true);
    l.calls.log.clear();
    l.raise(LE::LEVEL_COMPLETED);

    EXPECT_EQ(l.w.manager->LastCompletedLevel, 0);
    EXPECT_FALSE(l.w.manager->GameIsRunning);
    EXPECT_EQ(engine::Haptics::count(engine::HapticType::Success), 1);
    EXPECT_FALSE(l.w.tutorial->activeSelf());
    EXPECT_TRUE(CoreWorld::shown(l.w.next));
    EXPECT_FALSE(CoreWorld::shown(l.w.label));
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelCompleted","level":1})"), 1);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"progression","status":"Complete","p1":"Level 1"})"), 1);
    ASSERT_GE(l.calls.log.size(), 5u);
    EXPECT_EQ(l.calls.log[0], "gameplayCompleted true");
    EXPECT_EQ(l.calls.log[1], "sound level_completed");
    EXPECT_EQ(l.calls.log[2], "show SuccessBanner");
    // One praise word of the list, followed by "!".
    const std::string praise = l.calls.log[3];
    ASSERT_EQ(praise.rfind("text PraiseBanner ", 0), 0u) << praise;
    const std::string word = praise.substr(18, praise.size() - 19);
    EXPECT_EQ(praise.back(), '!');
    const auto& words = l.w.controller->congratTextsArray;
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    EXPECT_EQ(l.calls.log[4], "show PraiseBanner");

    // Effects 0.2 s later, the button's highlight a second after that.
    l.w.frames(11);
    EXPECT_FALSE(l.effect->isPlaying());
    l.w.frames(1);
    EXPECT_TRUE(l.effect->isPlaying());
    EXPECT_TRUE(l.effect->gameObject()->activeSelf());
    EXPECT_TRUE(l.particles->isPlaying());
    EXPECT_FALSE(l.confetti->isPlaying());
    EXPECT_EQ(engine::Tween::activeCount(), 0);
    l.w.seconds(1.0);
    EXPECT_EQ(engine::Tween::activeCount(), 1);
    l.w.seconds(0.25);
    EXPECT_GT(l.w.next->transform().localScale().x, 1.01f);  // punching
}

TEST(GameController, VideoModeSwapsToConfettiOrShowsOnlyTheButton) {
    for (bool confettiOn : {false, true}) {
        SCOPED_TRACE(confettiOn ? "confetti on" : "confetti off");
        CoreOptions o;
        o.videoMode = true;
        Lifecycle l(o);
        l.w.controller->enableConffetti = confettiOn;
        l.calls.log.clear();
        l.raise(LE::LEVEL_COMPLETED);
        l.w.seconds(1.5);
        EXPECT_TRUE(CoreWorld::shown(l.w.next));
        EXPECT_EQ(l.w.manager->LastCompletedLevel, 0);
        EXPECT_FALSE(l.effect->isPlaying());
        EXPECT_EQ(l.confetti->isPlaying(), confettiOn);
        EXPECT_EQ(l.calls.has("show SuccessBanner"), confettiOn);
        EXPECT_EQ(engine::Tween::activeCount(), confettiOn ? 1 : 0);
    }
}

TEST(GameController, AFailureShowsTheBannerAndTheRetryButtonASecondLater) {
    Lifecycle l;
    l.calls.log.clear();
    l.raise(LE::LEVEL_FAILED);
    EXPECT_TRUE(l.calls.has("show FailBanner"));
    EXPECT_FALSE(CoreWorld::shown(l.w.label));
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelFailed","level":1})"), 1);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"progression","status":"Fail","p1":"Level 1"})"), 1);
    EXPECT_TRUE(l.w.manager->GameIsRunning);  // a failed level leaves it running
    l.w.seconds(1.0 - 1.0 / 60);
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    l.w.frames(1);
    EXPECT_TRUE(CoreWorld::shown(l.w.retry));
    EXPECT_FALSE(CoreWorld::shown(l.w.next));
    EXPECT_EQ(engine::Tween::activeCount(), 1);

    // The next setup takes the end-of-level decorations down again; the tutorial flag stays as it is.
    l.calls.log.clear();
    l.w.controller->SetupGame(0);
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    EXPECT_EQ(l.calls.log, (std::vector<std::string>{"hide SuccessBanner", "hide PraiseBanner", "hide FailBanner",
                                                       "text SuccessBanner LEVEL 1 COMPLETED"}));
    EXPECT_TRUE(CoreWorld::shown(l.w.label));
}

TEST(GameController, TheNextSetupStopsTheEffects) {
    Lifecycle l;
    l.raise(LE::LEVEL_COMPLETED);
    l.w.seconds(0.2);
    ASSERT_TRUE(l.particles->isPlaying());
    l.w.next->press();
    EXPECT_FALSE(l.effect->isPlaying());
    EXPECT_FALSE(l.particles->isPlaying());
    EXPECT_FALSE(l.effect->gameObject()->activeSelf());
}

TEST(GameController, InVideoModeAFailureKeepsTheLabelAndShowsNoBanner) {
    CoreOptions o;
    o.videoMode = true;
    Lifecycle l(o);
    l.calls.log.clear();
    l.raise(LE::LEVEL_FAILED);
    EXPECT_FALSE(l.calls.has("show FailBanner"));
    EXPECT_TRUE(CoreWorld::shown(l.w.label));
    l.w.seconds(1.0);
    EXPECT_TRUE(CoreWorld::shown(l.w.retry));
}

TEST(GameController, RetryWaitsForAnInterstitialWhenThePacingAllowsOne) {
    std::function<void()> finishAd;
    Override<decltype(Links::ShowInterstitialAd)> ads(Links::ShowInterstitialAd, [&](std::function<void()> done) {
        finishAd = done;
        return true;
    });
    CoreOptions o;
    o.timeBetweenAds = 0;
    o.numLevelsTillFirstAd = 1;
    Lifecycle l(o);
    l.raise(LE::LEVEL_FAILED);
    l.w.seconds(1.0);
    const int startsBefore = CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})");

    l.w.retry->press();
    ASSERT_TRUE(finishAd);
    l.w.seconds(1.0);
    EXPECT_TRUE(CoreWorld::shown(l.w.retry));  // nothing restarted while the ad plays
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})"), startsBefore);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})"), 2);

    finishAd();
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})"), startsBefore + 1);
    EXPECT_EQ(l.w.manager->NumLevelsTillNextAd, o.minLevelsTillNextAd - 1);
}

TEST(GameController, RetryRestartsAtOnceWhenNoInterstitialIsDue) {
    int asked = 0;
    Override<decltype(Links::ShowInterstitialAd)> ads(Links::ShowInterstitialAd, [&](std::function<void()>) {
        ++asked;
        return true;
    });
    Lifecycle l;  // three level starts before the first ad
    l.raise(LE::LEVEL_FAILED);
    l.w.seconds(1.0);
    l.w.retry->press();
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    EXPECT_EQ(l.w.controller->currentLevel, 0);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})"), 2);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"design","event":"FirstAppLaunch"})"), 2);
}

TEST(GameController, NextGoesToTheLevelAfterTheLastCompletedOne) {
    Lifecycle l;
    l.w.manager->LastCompletedLevel = 4;
    l.w.manager->StartLevel(1);  // a replay from the level list
    l.w.seconds(0.5);
    l.raise(LE::LEVEL_COMPLETED);
    EXPECT_EQ(l.w.manager->LastCompletedLevel, 4);  // replays do not move it
    l.w.controller->animFeedback = true;
    l.w.next->press();
    EXPECT_FALSE(l.w.controller->animFeedback);
    l.w.seconds(0.5);
    EXPECT_EQ(l.w.controller->currentLevel, 5);
    EXPECT_EQ(l.w.label->text, "LEVEL 6");
}

TEST(GameController, TheMovementHintShowsOnceInTheFirstTwoLevels) {
    bool click = false;
    Override<decltype(Links::IsPointerClick)> input(Links::IsPointerClick, [&] { return click; });
    CoreWorld w;
    w.seconds(0.2);
    auto clickOnce = [&] {
        click = true;
        w.frames(1);
        click = false;
    };
    clickOnce();
    EXPECT_TRUE(w.controller->animFeedback);
    w.seconds(1.5 - 1.0 / 60);
    EXPECT_FALSE(w.tutorial->activeSelf());
    w.frames(1);
    EXPECT_TRUE(w.tutorial->activeSelf());
    w.tutorial->setActive(false);
    clickOnce();  // the hint already ran for this level start
    w.seconds(2);
    EXPECT_FALSE(w.tutorial->activeSelf());

    // Level index 2 and later: never.
    w.manager->LastCompletedLevel = 1;
    w.controller->animFeedback = false;
    w.manager->StartLevel(2);
    w.seconds(0.5);
    clickOnce();
    w.seconds(2);
    EXPECT_FALSE(w.controller->animFeedback);
    EXPECT_FALSE(w.tutorial->activeSelf());
}

TEST(GameController, TheHintWaitsInRealTime) {
    bool click = false;
    Override<decltype(Links::IsPointerClick)> input(Links::IsPointerClick, [&] { return click; });
    CoreWorld w;
    w.seconds(0.2);
    engine::Time::setTimeScale(0.5f);
    click = true;
    w.frames(1);
    click = false;
    w.seconds(1.5);
    EXPECT_TRUE(w.tutorial->activeSelf());
    engine::Time::setTimeScale(1);
}

TEST(GameController, TheShopEntryOfTheActionMenuHidesTheMenus) {
    CoreWorld w;
    // Two right-hand menus of one entry each, shown and in place.
    std::vector<engine::Transform*> entries;
    for (const char* name : {"LeftMenu", "RightMenu"}) {
        engine::GameObject* menu = w.t.make(name);
        auto* controller = menu->addComponent<game::ActionMenuController>();
        engine::GameObject* entry = w.t.make("Entry", menu);
        entry->addComponent<game::ActionMenuItem>();
        entries.push_back(&entry->transform());
        w.controller->actionMenuControllers.emplace_back(controller);
    }
    w.seconds(0.3);  // the first level is built (which hides the menus)
    for (auto& menu : w.controller->actionMenuControllers) menu->Show();
    w.seconds(0.5);
    for (engine::Transform* e : entries) EXPECT_NEAR(e->localPosition().x, 0, 1e-3);

    EventManager::TriggerEvent(game::GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED, EventParam(nullptr, nullptr, 0, "settings"));
    w.seconds(0.5);
    for (engine::Transform* e : entries) EXPECT_NEAR(e->localPosition().x, 0, 1e-3);
    EventManager::TriggerEvent(game::GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED, EventParam(nullptr, nullptr, 0, "shop"));
    w.seconds(0.5);
    for (engine::Transform* e : entries) EXPECT_NEAR(e->localPosition().x, 300, 1e-3);
}

TEST(GameController, AnEmptyLevelListLogsAndBuildsNothing) {
    LogCapture log;
    CoreOptions o;
    o.levels = 0;
    CoreWorld w(o);
    w.seconds(0.2);
    EXPECT_TRUE(log.has("[GameController] The level list is empty; no level can be built"));
    EXPECT_EQ(w.level(), nullptr);
}

TEST(GameController, ADisabledControllerNoLongerHearsLevelEvents) {
    Lifecycle l;
    l.w.controller->setEnabled(false);
    l.raise(LE::LEVEL_COMPLETED);
    EXPECT_EQ(l.w.manager->LastCompletedLevel, -1);
    l.w.controller->setEnabled(true);
    l.raise(LE::LEVEL_COMPLETED);
    EXPECT_EQ(l.w.manager->LastCompletedLevel, 0);
}
