/*
 * Drives whole level cycles through the controller and checks what the player and the analytics
 * log would see. Level events raised on the bus or button presses go in; the controller updates
 * the game state, banners, effects, buttons and tutorial, some at once and some after a delay.
 * Delays are checked to the frame at 60 frames a second, by looking one frame before and again on
 * the due frame. Lifecycle wires in the decorations and lets the first level build before a test
 * acts, while tests that need the first start itself use CoreWorld directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/services/Haptics.h"
#include "game/core/EffectPlayer.h"
#include "game/foundation/GameConstants.h"
#include "game/mechanics/ActionMenuController.h"
#include "game/runner/Feedback.h"
#include "game/runner/InputManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "support/LogCapture.h"

using game::EventManager;
using game::EventParam;
using LE = game::GameConstants::LEVEL_EVENTS;

namespace {

// A banner with the sliding feedback panel the lifecycle drives; it slides quickly, so it has
// settled long before the checks.
game::Feedback* makeBanner(TestWorld& t, const std::string& name) {
    engine::GameObject* g = t.make(name);
    auto* f = g->addComponent<game::Feedback>();
    f->animationDuration = 0.05f;
    f->txtFeedback = t.make("Text", g)->addComponent<engine::Text>();
    return f;
}
// Whether the lifecycle sent the banner up by its offset (its slide finished at once).
bool raised(game::Feedback* f) {
    engine::Tween::killAll(f->transform(), true);
    return f->transform().localPosition().y > f->offsetY / 2;
}

// A lifecycle with banners and effects wired in, the first level already built.
struct Lifecycle {
    // Declared before the world, so messages logged while the scene is being built are captured
    // too.
    LogCapture log;
    CoreWorld w;
    game::TutorialManager* tutorials;
    game::Feedback* success;
    game::Feedback* praise;
    game::Feedback* fail;
    game::EffectPlayer* effect;
    game::EffectPlayer* confetti;
    engine::ParticleSystem* particles;

    // The decorations are attached after the world is constructed but before its first frames run,
    // so the first level setup already finds them.
    explicit Lifecycle(CoreOptions o = {}) : w(o) {
        tutorials = w.t.make("TutorialManager")->addComponent<game::TutorialManager>();
        w.t.make("SoundManager")->addComponent<game::SoundManager>();  // no sounds: a played id shows in the log
        success = makeBanner(w.t, "SuccessBanner");
        praise = makeBanner(w.t, "PraiseBanner");
        fail = makeBanner(w.t, "FailBanner");
        effect = w.t.make("Sparkles")->addComponent<game::EffectPlayer>();
        particles = w.t.make("Burst", effect->gameObject())->addComponent<engine::ParticleSystem>();
        // Keeps the burst still until the effect player starts it; otherwise a playing system
        // would prove nothing.
        particles->playOnAwake = false;
        confetti = w.t.make("Confetti")->addComponent<game::EffectPlayer>();
        // Both effects start hidden, so the tests can see that playing one also shows its object.
        effect->gameObject()->setActive(false);
        confetti->gameObject()->setActive(false);
        w.controller->levelSuccessFeedback = success->gameObject();
        w.controller->levelSuccessTextFeedback = praise->gameObject();
        w.controller->levelFailFeedback = fail->gameObject();
        w.controller->successEffectArray = {effect};
        w.controller->conffettiEffectArray = {confetti};
        // Runs 12 frames, enough for the first level to be built and the short banner slides to
        // end.
        w.seconds(0.2);
    }
    void raise(const char* name) { EventManager::TriggerEvent(name, EventParam()); }
    // Relies on the sound list being empty: a request for a sound leaves this message, and the id
    // at its end tells which one was asked for.
    bool played(const std::string& id) const { return log.has("[SoundManager] There is no Sound Info with the given id: " + id); }
};

}  // namespace

// Level index 23 wraps around the 20 templates: 23 modulo 20 is 3, so Level3 is built. The index
// itself is kept, and the texts show it plus one, hence 24.
TEST(GameController, TheLevelListRepeatsAndTheLabelsShowTheLevelNumber) {
    CoreOptions o;
    o.levels = 20;
    CoreWorld w(o);
    game::Feedback* banner = makeBanner(w.t, "SuccessBanner");
    w.controller->levelSuccessFeedback = banner->gameObject();
    w.seconds(0.2);
    // Called directly, it builds within the call, so the checks need no further frames.
    w.controller->SetupGame(23);
    EXPECT_EQ(w.levelName(), "Level3");
    EXPECT_EQ(w.controller->currentLevel, 23);
    EXPECT_EQ(w.controller->currentLevelScreen.get(), w.level());
    EXPECT_EQ(w.label->text, "LEVEL 24");
    EXPECT_EQ(banner->txtFeedback->text, "LEVEL 24 COMPLETED");
    EXPECT_EQ(w.level()->transform().position(), engine::Vec3(0, 0, 0));
}

TEST(GameController, LevelStartedIsRaisedOnceTheLevelIsBuiltAndLabelled) {
    CoreWorld w;
    std::vector<std::string> seen;
    int owner = 0;
    // Subscribed after construction but before the first frame, early enough to hear the first
    // level start. The probe notes the level and label as they are during the raise, so an event
    // sent too early would record an empty name or an old text.
    EventManager::StartListening(LE::LEVEL_STARTED, game::EventListener(&owner, "probe", [&](EventParam&) {
        seen.push_back(w.levelName() + " " + w.label->text);
    }));
    w.seconds(0.2);
    EXPECT_EQ(seen, std::vector<std::string>{"Level0 LEVEL 1"});
}

// The pause is 0.5 s, or 30 frames: 1 frame, then 28, still show level index 0, and the 30th
// brings index 1. One frame more completes the removal of the old level.
TEST(GameController, OnlyANewPlayersFirstLevelIsBuiltWithoutThePause) {
    CoreWorld w;
    w.seconds(0.2);
    EXPECT_EQ(w.levelName(), "Level0");
    // A Ref turns false once its object is destroyed, so it can be tested after the removal, where
    // a raw pointer could not.
    engine::Ref<engine::GameObject> first(w.level());

    w.manager->LevelCompleted(0);
    w.manager->StartLevel(1);
    w.frames(1);
    EXPECT_TRUE(first);  // the old level stays until the new one is built
    EXPECT_EQ(w.label->text, "LEVEL 1");
    // 0.5 s less two frames: one has already run and one is kept for the switch itself.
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

// Three setups, three lines each. The launch line stays FirstAppLaunch on the retry, because no
// level has been completed yet, and becomes AppLaunch once LastCompletedLevel is 0. Reported level
// numbers are the index plus one.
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
    // The haptic counters are shared by the whole process, so counts left by earlier tests must be
    // cleared before expecting exactly one.
    engine::Haptics::reset();
    Lifecycle l;
    // Both flags are put into the opposite state first, so the checks below can only pass if the
    // completion changes them.
    l.w.tutorial->setActive(true);
    l.tutorials->gameplayCompleted = false;
    l.raise(LE::LEVEL_COMPLETED);

    EXPECT_EQ(l.w.manager->LastCompletedLevel, 0);
    EXPECT_FALSE(l.w.manager->GameIsRunning);
    EXPECT_EQ(engine::Haptics::count(engine::HapticType::Success), 1);
    EXPECT_FALSE(l.w.tutorial->activeSelf());
    EXPECT_TRUE(CoreWorld::shown(l.w.next));
    EXPECT_FALSE(CoreWorld::shown(l.w.label));
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelCompleted","level":1})"), 1);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"progression","status":"Complete","p1":"Level 1"})"), 1);
    EXPECT_TRUE(l.tutorials->gameplayCompleted);
    EXPECT_TRUE(l.played("level_completed"));
    EXPECT_TRUE(raised(l.success));
    EXPECT_TRUE(raised(l.praise));
    EXPECT_FALSE(raised(l.fail));
    // One praise word of the list, followed by "!".
    const std::string praise = l.praise->txtFeedback->text;
    // ASSERT ends the test here on an empty text, since back() on an empty string is undefined.
    ASSERT_FALSE(praise.empty());
    EXPECT_EQ(praise.back(), '!');
    const std::string word = praise.substr(0, praise.size() - 1);
    const auto& words = l.w.controller->congratTextsArray;
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;

    // Effects 0.2 s later, the button's highlight a second after that.
    l.w.frames(11);
    EXPECT_FALSE(l.effect->isPlaying());
    l.w.frames(1);
    EXPECT_TRUE(l.effect->isPlaying());
    EXPECT_TRUE(l.effect->gameObject()->activeSelf());
    EXPECT_TRUE(l.particles->isPlaying());
    // Outside video mode the confetti stays off.
    EXPECT_FALSE(l.confetti->isPlaying());
    // The banner slides are over by now, so the tween that appears a second later is the button's
    // highlight.
    EXPECT_EQ(engine::Tween::activeCount(), 0);
    l.w.seconds(1.0);
    EXPECT_EQ(engine::Tween::activeCount(), 1);
    l.w.seconds(0.25);
    EXPECT_GT(l.w.next->transform().localScale().x, 1.01f);  // punching
}

// The next-level button is highlighted five times, 21 frames apart, and the retry button once,
// which must leave two tweens. The scale limit catches the other failure, a new punch starting
// from an already enlarged button and adding to it.
TEST(GameController, AHighlightOfTheSameButtonReplacesItsLoop) {
    // Each level end highlights the next-level button again: one loop runs per button, and the
    // button swings no further than one punch however many levels ended.
    Lifecycle l;
    engine::GameObject& next = *l.w.next->gameObject();
    engine::GameObject& retry = *l.w.retry->gameObject();
    for (int level = 0; level < 5; ++level) {
        l.w.controller->highlightObject(next);
        l.w.seconds(0.35);
    }
    l.w.controller->highlightObject(retry);
    EXPECT_EQ(engine::Tween::activeCount(), 2);
    float widest = 0;
    // Samples the scale over two seconds of frames, because a single reading could fall between
    // punches.
    for (int f = 0; f < 120; ++f) {
        l.w.frames(1);
        widest = std::max(widest, next.transform().localScale().x);
    }
    EXPECT_GT(widest, 1.01f);
    // The small margin allows for float rounding at the peak of 1.1.
    EXPECT_LE(widest, 1.1f + 1e-4f);
}

// Without confetti, a completion in video mode still records the level and shows the button, but
// raises no banner and starts no highlight. With confetti on, the banner and highlight return and
// the confetti plays; the usual effect stays off in both cases.
TEST(GameController, VideoModeSwapsToConfettiOrShowsOnlyTheButton) {
    for (bool confettiOn : {false, true}) {
        SCOPED_TRACE(confettiOn ? "confetti on" : "confetti off");
        CoreOptions o;
        o.videoMode = true;
        // Built anew for both settings, so a banner or tween from the first round cannot affect
        // the second.
        Lifecycle l(o);
        l.w.controller->enableConffetti = confettiOn;
        l.raise(LE::LEVEL_COMPLETED);
        // Longer than the 0.2 s effect delay plus the further second before the highlight, so a
        // missing tween really means none was started.
        l.w.seconds(1.5);
        EXPECT_TRUE(CoreWorld::shown(l.w.next));
        EXPECT_EQ(l.w.manager->LastCompletedLevel, 0);
        EXPECT_FALSE(l.effect->isPlaying());
        EXPECT_EQ(l.confetti->isPlaying(), confettiOn);
        EXPECT_EQ(raised(l.success), confettiOn);
        EXPECT_EQ(engine::Tween::activeCount(), confettiOn ? 1 : 0);
    }
}

TEST(GameController, AFailureShowsTheBannerAndTheRetryButtonASecondLater) {
    Lifecycle l;
    l.raise(LE::LEVEL_FAILED);
    EXPECT_TRUE(raised(l.fail));
    EXPECT_FALSE(CoreWorld::shown(l.w.label));
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelFailed","level":1})"), 1);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"progression","status":"Fail","p1":"Level 1"})"), 1);
    EXPECT_TRUE(l.w.manager->GameIsRunning);  // a failed level leaves it running
    // Runs 59 frames, one short of the second, so the button must still be hidden; the next frame
    // shows it.
    l.w.seconds(1.0 - 1.0 / 60);
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    l.w.frames(1);
    EXPECT_TRUE(CoreWorld::shown(l.w.retry));
    EXPECT_FALSE(CoreWorld::shown(l.w.next));
    // The failure banner's slide was completed by raised() above, so this one tween is the retry
    // button's highlight.
    EXPECT_EQ(engine::Tween::activeCount(), 1);

    // The next setup takes the end-of-level decorations down again; the tutorial flag stays as it is.
    l.w.controller->SetupGame(0);
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    EXPECT_FALSE(raised(l.success));
    EXPECT_FALSE(raised(l.praise));
    EXPECT_FALSE(raised(l.fail));
    EXPECT_EQ(l.success->txtFeedback->text, "LEVEL 1 COMPLETED");
    EXPECT_TRUE(CoreWorld::shown(l.w.label));
}

// The press clears the effects in the same call, before the pause that precedes the next level, so
// no frame runs between the press and the checks.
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
    l.raise(LE::LEVEL_FAILED);
    EXPECT_FALSE(raised(l.fail));
    EXPECT_TRUE(CoreWorld::shown(l.w.label));
    // Video mode suppresses the banner but not the button, which still takes its full second to
    // appear.
    l.w.seconds(1.0);
    EXPECT_TRUE(CoreWorld::shown(l.w.retry));
}

TEST(GameController, RetryWaitsForAnInterstitialWhenThePacingAllowsOne) {
    CoreOptions o;
    // No waiting time between ads and a first ad due after one level start: the pacing then allows
    // an interstitial on the very first retry.
    o.timeBetweenAds = 0;
    o.numLevelsTillFirstAd = 1;
    o.ads = true;
    Lifecycle l(o);
    l.w.ads->interstitialReady(true);
    l.raise(LE::LEVEL_FAILED);
    l.w.seconds(1.0);
    // Taken before the press, so the checks below measure only what the retry adds.
    const int startsBefore = CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})");

    l.w.retry->press();
    ASSERT_EQ(l.log.count("[AdMob] Showing interstitial ad"), 1);
    l.w.seconds(1.0);
    EXPECT_TRUE(CoreWorld::shown(l.w.retry));  // nothing restarted while the ad plays
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})"), startsBefore);
    // The analytics start is reported at the press, making 2 with the one from the first build,
    // while the publisher's start waits for the real restart.
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"progression","status":"Start","p1":"Level 1"})"), 2);

    // Closing the ad is what continues the retry; the level restarts within this call.
    l.w.ads->adapter()->NotifyInterstitialAdClosed();
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})"), startsBefore + 1);
    // With minLevelsTillNextAd at its default of 2, the counter stands at 1 after the restart.
    EXPECT_EQ(l.w.manager->NumLevelsTillNextAd, o.minLevelsTillNextAd - 1);
}

// An ad is ready but the pacing is not met: the default asks for three level starts, and the first
// build was only one. The retry therefore restarts inside the press, with no frames run in
// between.
TEST(GameController, RetryRestartsAtOnceWhenNoInterstitialIsDue) {
    CoreOptions o;
    o.ads = true;
    Lifecycle l(o);  // three level starts before the first ad
    l.w.ads->interstitialReady(true);
    l.raise(LE::LEVEL_FAILED);
    l.w.seconds(1.0);
    l.w.retry->press();
    EXPECT_EQ(l.log.count("[AdMob] Showing interstitial ad"), 0);
    EXPECT_FALSE(CoreWorld::shown(l.w.retry));
    EXPECT_EQ(l.w.controller->currentLevel, 0);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"publisher","call":"levelStarted","level":1})"), 2);
    EXPECT_EQ(CoreWorld::countAnalytics(R"({"sdk":"analytics","call":"design","event":"FirstAppLaunch"})"), 2);
}

// Completing the replayed level index 1 leaves the record at 4, so the next button leads to index
// 5 and not to 2. Its label reads LEVEL 6, even though the list holds just three templates.
TEST(GameController, NextGoesToTheLevelAfterTheLastCompletedOne) {
    Lifecycle l;
    l.w.manager->LastCompletedLevel = 4;
    l.w.manager->StartLevel(1);  // a replay from the level list
    l.w.seconds(0.5);
    l.raise(LE::LEVEL_COMPLETED);
    EXPECT_EQ(l.w.manager->LastCompletedLevel, 4);  // replays do not move it
    // Set by hand so the press can be seen clearing it, which lets the movement hint run again in
    // the next level.
    l.w.controller->animFeedback = true;
    l.w.next->press();
    EXPECT_FALSE(l.w.controller->animFeedback);
    l.w.seconds(0.5);
    EXPECT_EQ(l.w.controller->currentLevel, 5);
    EXPECT_EQ(l.w.label->text, "LEVEL 6");
}

TEST(GameController, TheMovementHintShowsOnceInTheFirstTwoLevels) {
    CoreWorld w;
    auto* input = w.t.make("InputManager")->addComponent<game::InputManager>();
    // A reference to the component's own field, so assigning to click simulates the pointer
    // directly.
    bool& click = input->_isPointerClick;  // cleared by the receiver at the end of every frame
    w.seconds(0.2);
    // Sets the click just before a frame and takes it back afterwards, so exactly one frame sees
    // it.
    auto clickOnce = [&] {
        click = true;
        w.frames(1);
        click = false;
    };
    clickOnce();
    EXPECT_TRUE(w.controller->animFeedback);
    // 89 frames after the one that saw the click; the hint is due on the 90th.
    w.seconds(1.5 - 1.0 / 60);
    EXPECT_FALSE(w.tutorial->activeSelf());
    w.frames(1);
    EXPECT_TRUE(w.tutorial->activeSelf());
    // Hidden again, so a second showing would be noticed.
    w.tutorial->setActive(false);
    clickOnce();  // the hint already ran for this level start
    w.seconds(2);
    EXPECT_FALSE(w.tutorial->activeSelf());

    // Level index 2 and later: never.
    w.manager->LastCompletedLevel = 1;
    // Cleared so that the flag cannot be what holds the hint back; here it has to be the level
    // index.
    w.controller->animFeedback = false;
    w.manager->StartLevel(2);
    w.seconds(0.5);
    clickOnce();
    // Longer than the hint's 1.5 s delay, so a hint that was merely late would show up as well.
    w.seconds(2);
    EXPECT_FALSE(w.controller->animFeedback);
    EXPECT_FALSE(w.tutorial->activeSelf());
}

TEST(GameController, TheHintWaitsInRealTime) {
    CoreWorld w;
    auto* input = w.t.make("InputManager")->addComponent<game::InputManager>();
    bool& click = input->_isPointerClick;  // cleared by the receiver at the end of every frame
    w.seconds(0.2);
    // At half speed the 90 frames below amount to 0.75 s of scaled time. The hint can show by then
    // only if its 1.5 s delay ignores the time scale.
    engine::Time::setTimeScale(0.5f);
    click = true;
    w.frames(1);
    click = false;
    w.seconds(1.5);
    EXPECT_TRUE(w.tutorial->activeSelf());
    // The time scale is global and would slow down later tests. The check above uses EXPECT, so
    // this line is reached even when it fails.
    engine::Time::setTimeScale(1);
}

TEST(GameController, TheShopEntryOfTheActionMenuHidesTheMenus) {
    CoreWorld w;
    // Two right-hand menus of one entry each, shown and in place.
    std::vector<engine::Transform*> entries;
    for (const char* name : {"LeftMenu", "RightMenu"}) {
        engine::GameObject* menu = w.t.make(name);
        // The entries rest at x 0 when their menu is shown and at x 300 when it is hidden; the
        // checks below read those two positions.
        auto* controller = menu->addComponent<game::ActionMenuController>();
        engine::GameObject* entry = w.t.make("Entry", menu);
        entry->addComponent<game::ActionMenuItem>();
        entries.push_back(&entry->transform());
        w.controller->actionMenuControllers.emplace_back(controller);
    }
    w.seconds(0.3);  // the first level is built (which hides the menus)
    // Has to follow the first build, which would otherwise hide the menus again.
    for (auto& menu : w.controller->actionMenuControllers) menu->Show();
    w.seconds(0.5);
    for (engine::Transform* e : entries) EXPECT_NEAR(e->localPosition().x, 0, 1e-3);

    // The menu entry's name travels as the payload's text. Any entry other than "shop" must leave
    // the menus in place, so "settings" is raised first.
    EventManager::TriggerEvent(game::GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED, EventParam(nullptr, nullptr, 0, "settings"));
    w.seconds(0.5);
    for (engine::Transform* e : entries) EXPECT_NEAR(e->localPosition().x, 0, 1e-3);
    EventManager::TriggerEvent(game::GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED, EventParam(nullptr, nullptr, 0, "shop"));
    w.seconds(0.5);
    for (engine::Transform* e : entries) EXPECT_NEAR(e->localPosition().x, 300, 1e-3);
}

// With no templates there is nothing for a level index to wrap around to, so the controller must
// log the problem and leave the container empty.
TEST(GameController, AnEmptyLevelListLogsAndBuildsNothing) {
    LogCapture log;
    CoreOptions o;
    o.levels = 0;
    CoreWorld w(o);
    w.seconds(0.2);
    EXPECT_TRUE(log.has("[GameController] The level list is empty; no level can be built"));
    EXPECT_EQ(w.level(), nullptr);
}

// -1 means no level has been completed. While the controller is disabled the event passes it by;
// enabling it subscribes it again, and the same event then records level index 0. Raises are
// synchronous, so no frames are needed.
TEST(GameController, ADisabledControllerNoLongerHearsLevelEvents) {
    Lifecycle l;
    l.w.controller->setEnabled(false);
    l.raise(LE::LEVEL_COMPLETED);
    EXPECT_EQ(l.w.manager->LastCompletedLevel, -1);
    l.w.controller->setEnabled(true);
    l.raise(LE::LEVEL_COMPLETED);
    EXPECT_EQ(l.w.manager->LastCompletedLevel, 0);
}
