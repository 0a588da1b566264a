/*
 * Drives the screen manager through a small hand-built menu and checks what a player would notice:
 * which screen is current, where it stands, how opaque it is and whether it takes touches. The
 * fixture builds the tree under an inactive root, wires the managers and activates it, after which
 * the home screen is current. The tests then call the manager, press keys or raise events and
 * advance time in steps of 0.1 s. Since transitions take 1 s, a check made after a few steps sees
 * one halfway, and one made after eleven or twelve sees it finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/menus/MainScreen.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/screens/ScreenBackButton.h"
#include "game/ui/screens/ScreenManager.h"
#include "support/LogCapture.h"
#include "support/ReadyAds.h"
#include "support/TestWorld.h"

using game::Screen;
using game::ScreenManager;
using game::TransitionInfo;

namespace {

// Home ("main", fading), "shop" (swiping), "themes" (no animation), a back button and a popup,
// made before the managers' creation steps as content makes them.
struct ScreenWorld {
    // Declared first and so destroyed last: the pointers below refer to objects made in this world
    // and own nothing.
    TestWorld t;
    ScreenManager* manager;
    game::PopupManager* popups;
    game::MainScreen* home;
    Screen* shop;
    Screen* themes;
    engine::Button* tap;
    engine::GameObject* backButton;

    // Gives showing and hiding the same settings. The linear style is what lets tests predict
    // positions: five frames of 0.1 s out of 1 s are exactly half the way.
    static void transitions(Screen& s, bool animate, TransitionInfo::AnimationType type) {
        for (TransitionInfo* i : {&s.showTransition, &s.hideTransition}) {
            i->animate = animate;
            i->animationType = type;
            i->animationDuration = 1.0f;
            i->animationStyle = game::UIAnimation::Style::Linear;
        }
    }

    // A template so that home can be a MainScreen while the others stay plain. The id has to be
    // set before the root is activated, because the manager finds screens by it.
    template <class S> S* makeScreen(engine::GameObject* parent, const std::string& id) {
        auto* g = t.make(id, parent);
        engine::RectTransform::of(*g).stretchToParent();
        g->addComponent<engine::Image>();
        auto* s = g->addComponent<S>();
        s->id = id;
        return s;
    }

    // The safe area is x, y, width and height in screen pixels; the default covers the whole
    // screen and so leaves no insets.
    explicit ScreenWorld(engine::Vec2 screen = {1080, 1920}, engine::Vec4 safe = {0, 0, 1080, 1920}) {
        t.world.input.screenSize = screen;
        t.world.input.safeArea = safe;
        // Stands outside the inactive root, so the event bus exists before anything under the root
        // starts and may want to listen.
        t.make("EventManager")->addComponent<game::EventManager>();
        auto* root = t.make("Menus");
        root->setActive(false);
        engine::RectTransform::of(*root);
        root->addComponent<engine::Canvas>();
        auto* container = t.make("Screens", root);
        engine::RectTransform::of(*container).stretchToParent();
        home = makeScreen<game::MainScreen>(container, "main");
        auto* tapArea = t.make("TapArea", home->gameObject());
        engine::RectTransform::of(*tapArea).stretchToParent();
        tapArea->addComponent<engine::Image>();
        tap = tapArea->addComponent<engine::Button>();
        home->btnTap = tap;
        shop = makeScreen<Screen>(container, "shop");
        themes = makeScreen<Screen>(container, "themes");
        transitions(*home, true, TransitionInfo::AnimationType::Fade);
        transitions(*shop, true, TransitionInfo::AnimationType::Swipe);
        transitions(*themes, false, TransitionInfo::AnimationType::Fade);

        backButton = t.make("BtnBack", root);
        engine::RectTransform::of(*backButton).setSizeDelta({120, 120});
        backButton->addComponent<engine::Image>();
        backButton->addComponent<engine::Button>();
        backButton->addComponent<game::ScreenBackButton>();

        auto* popupRoot = t.make("Popups", root);
        auto* popup = t.make("settings", popupRoot);
        engine::RectTransform::of(*popup).stretchToParent();
        // Two frames long, the same time that press() takes. With no animContainer the popup opens
        // by its fade alone.
        popup->addComponent<game::Popup>()->animDuration = 0.2f;

        manager = root->addComponent<ScreenManager>();
        manager->screenContainer = container;
        popups = root->addComponent<game::PopupManager>();
        popups->popupContainer = popupRoot;
        // Runs the creation steps held back so far. Fields such as btnTap, screenContainer and
        // popupContainer must be set above this line to be seen by them.
        root->setActive(true);
        frames(1);
    }
    void frames(int n) { t.frames(n, 0.1); }
    static float x(Screen* s) { return engine::RectTransform::of(*s->gameObject()).anchoredPosition().x; }
    // The release gets its own frame, so that the next press of the same key counts as a new one.
    void press(engine::Key k) {
        t.world.input.queueKey(k, true);
        frames(1);
        t.world.input.queueKey(k, false);
        frames(1);
    }
};

}  // namespace

TEST(ScreenManager, StartsOnHomeWithEveryOtherScreenHiddenButActive) {
    ScreenWorld w;
    EXPECT_EQ(w.manager->CurrentScreenId(), "main");
    EXPECT_TRUE(w.manager->backStack.empty());
    w.frames(1);
    EXPECT_TRUE(w.home->IsVisible());
    for (Screen* s : {w.shop, w.themes}) {
        EXPECT_TRUE(s->gameObject()->activeSelf());
        EXPECT_FALSE(s->IsVisible());
        EXPECT_FALSE(s->CG()->blocksRaycasts);
    }
    EXPECT_FALSE(w.backButton->activeSelf());
    // The offset is one full canvas width.
    EXPECT_FLOAT_EQ(ScreenWorld::x(w.shop), -1080);  // a hidden swiping screen waits off to the left
}

TEST(ScreenManager, SwipesForwardAndBackInMirroredDirections) {
    ScreenWorld w;
    std::vector<std::string> switches, shown;
    w.manager->OnSwitchingScreens = [&](const std::string& from, const std::string& to) { switches.push_back(from + ">" + to); };
    w.manager->OnShowingScreen = [&](const std::string& id) { shown.push_back(id); };
    const float width = 1080;

    w.manager->Show("shop");
    EXPECT_FLOAT_EQ(ScreenWorld::x(w.shop), width);  // comes in from the right
    w.frames(5);
    // Five of ten steps: 1080 - 0.5 * 1080 = 540.
    EXPECT_NEAR(ScreenWorld::x(w.shop), width / 2, 1e-2f);
    EXPECT_NEAR(w.home->CG()->alpha, 0.5f, 1e-3f);  // home fades out meanwhile
    w.frames(6);
    EXPECT_FLOAT_EQ(ScreenWorld::x(w.shop), 0);
    EXPECT_FALSE(w.home->IsVisible());
    EXPECT_EQ(w.manager->backStack, std::vector<std::string>{"main"});
    EXPECT_TRUE(w.backButton->activeSelf());

    w.manager->Show("themes");
    // Leaving begins from the resting place: right after the call the shop is still at 0 if it is
    // visible at all.
    EXPECT_FALSE(w.shop->IsVisible() && ScreenWorld::x(w.shop) != 0);
    w.frames(3);
    // Three steps in, at about -0.3 * 1080 = -324.
    EXPECT_LT(ScreenWorld::x(w.shop), 0);  // leaving to the left
    w.frames(9);
    EXPECT_FLOAT_EQ(ScreenWorld::x(w.shop), -width);
    EXPECT_EQ(w.manager->backStack, (std::vector<std::string>{"main", "shop"}));

    w.manager->Back();
    EXPECT_FLOAT_EQ(ScreenWorld::x(w.shop), -width);  // comes back from the left
    w.frames(5);
    EXPECT_NEAR(ScreenWorld::x(w.shop), -width / 2, 1e-2f);
    w.frames(6);
    EXPECT_TRUE(w.shop->IsVisible());
    EXPECT_FALSE(w.themes->IsVisible());
    w.manager->Back();
    w.frames(3);
    // Going back mirrors the exit: the shop left for "themes" towards negative x and leaves for
    // home towards positive x.
    EXPECT_GT(ScreenWorld::x(w.shop), 0);  // leaves to the right
    w.frames(9);
    EXPECT_TRUE(w.manager->backStack.empty());
    EXPECT_FALSE(w.backButton->activeSelf());
    // Both callbacks fire for Back() just as for Show(), with the screen being returned to as the
    // target.
    EXPECT_EQ(switches, (std::vector<std::string>{"main>shop", "shop>themes", "themes>shop", "shop>main"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"shop", "themes", "shop", "main"}));
}

TEST(ScreenManager, WhatChangesNothing) {
    ScreenWorld w;
    LogCapture log;
    w.manager->Show("main");  // already current: not even a log line
    EXPECT_TRUE(log.lines.empty());
    w.manager->Back();
    EXPECT_TRUE(log.has("[ScreenController] There is no screen on the back stack to go back to."));
    w.manager->Home();
    // An unknown id is reported twice, by the transition step and by the manager, and leaves both
    // the current screen and the stack as they were.
    w.manager->Show("nowhere");
    EXPECT_TRUE(log.has("[ScreenTransitionController] No Screen exists with the id nowhere"));
    EXPECT_TRUE(log.has("[ScreenController] Could not find screen with the given screenId: nowhere"));
    EXPECT_EQ(w.manager->CurrentScreenId(), "main");
    EXPECT_TRUE(w.manager->backStack.empty());
    // Gives a transition started by mistake time to show itself.
    w.frames(2);
    EXPECT_TRUE(w.home->IsVisible());
}

TEST(ScreenManager, HomeForgetsTheStackAndReinitialisingPushesTheCurrentScreen) {
    ScreenWorld w;
    w.manager->Show("shop");
    w.manager->Show("themes");
    // Called while the earlier transitions are still under way; the twelve frames below let them
    // all finish.
    w.manager->Home();
    EXPECT_TRUE(w.manager->backStack.empty());
    EXPECT_EQ(w.manager->CurrentScreenId(), "main");
    w.frames(12);
    w.manager->initializeScreens();  // after a language change
    // Home is now both the current screen and the one on the stack.
    EXPECT_EQ(w.manager->backStack, std::vector<std::string>{"main"});
    EXPECT_EQ(w.manager->CurrentScreenId(), "main");
    w.frames(1);
    EXPECT_TRUE(w.home->IsVisible());
    EXPECT_FALSE(w.shop->IsVisible());
}

TEST(ScreenManager, AnImmediateHideLeavesTheScreenInvisibleAtOnce) {
    ScreenWorld w;
    // The last argument asks for the immediate hide: home's alpha is 0 before a single frame has
    // run.
    w.manager->Show("shop", false, true);
    EXPECT_FALSE(w.home->IsVisible());
    EXPECT_EQ(w.home->CG()->alpha, 0);
    // A fade left running would bring home back into view on this frame.
    w.frames(1);
    EXPECT_FALSE(w.home->IsVisible());
    EXPECT_FLOAT_EQ(ScreenWorld::x(w.shop), 0);
}

TEST(ScreenManager, BackKeyClosesTheNewestPopupThenGoesBackThenQuitsOnHome) {
    ScreenWorld w;
    w.manager->Show("shop");
    w.frames(11);
    w.popups->Show("settings");
    w.press(engine::Key::Escape);
    EXPECT_TRUE(w.popups->activePopups.empty());
    EXPECT_EQ(w.manager->CurrentScreenId(), "shop");
    w.press(engine::Key::Escape);
    EXPECT_EQ(w.manager->CurrentScreenId(), "main");
    EXPECT_FALSE(w.t.world.quitRequested());
    // Only two frames after the return to home began, so the key quits even while that 1 s
    // transition is running.
    w.press(engine::Key::Escape);
    EXPECT_TRUE(w.t.world.quitRequested());
}

TEST(ScreenManager, ScreensFitTheSafeArea) {
    // Insets of 100 px below and 150 px above, on a reference screen and on one of half its size.
    struct Case { engine::Vec2 screen; engine::Vec4 safe; float bottom, top; } cases[] = {
        {{1080, 1920}, {0, 100, 1080, 1670}, 100, -150},
        {{540, 960}, {0, 50, 540, 835}, 100, -150},
        {{1080, 1920}, {0, 0, 1080, 1920}, 0, 0},
    };
    // Offsets are in canvas units, not pixels. In the second case the top inset is 960 - (50 +
    // 835) = 75 px, and the canvas scale of 1080 / 540 = 2 makes it 150. The top offset is
    // negative because it is measured downwards from the parent's upper edge.
    for (auto& c : cases) {
        ScreenWorld w(c.screen, c.safe);
        auto& rt = engine::RectTransform::of(*w.themes->gameObject());
        EXPECT_NEAR(rt.offsetMin().y, c.bottom, 1e-3f) << c.screen.x;
        EXPECT_NEAR(rt.offsetMax().y, c.top, 1e-3f) << c.screen.x;
        EXPECT_EQ(rt.offsetMin().x, 0);
        EXPECT_EQ(rt.offsetMax().x, 0);
    }
}

// A screen shown while the ad service is still starting listens for its initialised notice until
// it is hidden or the notice comes; once the service is up, showing a screen subscribes nothing.
TEST(ScreenManager, ShownScreensListenForTheAdsInitialisedNoticeUntilHiddenOrNotified) {
    ScreenWorld w;
    ReadyAds ads(w.t);  // made, not yet started: not initialised
    ASSERT_FALSE(ads.manager->IsInitialized());
    // Counts are compared with this baseline, so listeners that were there already do not matter.
    const size_t before = ads.manager->OnInitialized.size();
    w.manager->Show("shop");
    EXPECT_TRUE(w.shop->ListensForAdsInitialized());
    EXPECT_EQ(ads.manager->OnInitialized.size(), before + 1);
    w.manager->Back();
    EXPECT_FALSE(w.shop->ListensForAdsInitialized()) << "hiding unsubscribes";
    EXPECT_TRUE(w.home->ListensForAdsInitialized());
    // Still one more than before: the shop's subscription went and home's took its place.
    EXPECT_EQ(ads.manager->OnInitialized.size(), before + 1);
    // The flag goes up before the notice, standing in for the service's own start; it is also what
    // keeps "themes" from subscribing below.
    ads.manager->isAdsInitialized = true;
    ads.manager->OnInitialized.invoke();
    EXPECT_FALSE(w.home->ListensForAdsInitialized()) << "the notice ends the listening";
    EXPECT_EQ(ads.manager->OnInitialized.size(), before);
    w.manager->Show("themes");
    EXPECT_FALSE(w.themes->ListensForAdsInitialized());
}

TEST(MainScreen, ATapRaisesTappedAndLetsTouchesThroughUntilTheNextLevel) {
    ScreenWorld w;
    LogCapture log;
    int tapped = 0, probe = 0;
    // The address of the local serves as the listener's identity.
    game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::TAPPED,
                                       game::EventListener(&probe, "probe", [&](game::EventParam&) { ++tapped; }));
    w.tap->press();
    EXPECT_EQ(tapped, 1);
    EXPECT_TRUE(log.has("----->tapped"));
    EXPECT_TRUE(w.home->IsPlaying());
    // Touches pass through at once, before the fade has ended, so a drag can reach the level
    // beneath.
    EXPECT_FALSE(w.home->CG()->blocksRaycasts);
    // This fade is shorter than the screen's 1 s hide transition: 0.4 s is enough to reach 0.
    w.frames(4);
    EXPECT_EQ(w.home->CG()->alpha, 0);
    // The next level's start is what ends the playing state and brings home back, with touches
    // blocked again.
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED, game::EventParam());
    w.frames(4);
    EXPECT_FALSE(w.home->IsPlaying());
    EXPECT_TRUE(w.home->IsVisible());
    EXPECT_TRUE(w.home->CG()->blocksRaycasts);
}
