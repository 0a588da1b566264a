/*
 * Runs a level screen in a small world and checks how it ends, what it counts and where it sends
 * the camera. Tests set fields and listeners on an inactive level, then start() activates it and
 * frames() moves time on. Events go in through the static EventManager; the outcome is read from
 * the EventLog, the listeners' counters or the main camera. Each case builds a new Level, so ended
 * flags and counts do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/anim/Ease.h"
#include "engine/render/Camera.h"
#include "game/core/LevelScreen.h"
#include "game/runner/CameraController.h"
#include "runner/RunnerFixture.h"

using namespace runnertest;
using game::LevelScreen;

namespace {
const char* kCompleted = game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED;
const char* kFailed = game::GameConstants::LEVEL_EVENTS::LEVEL_FAILED;

// The screen is added to a root that is already inactive, so forceWin, startCam and the like can
// still be set before start(). The main camera is not handed to the screen, which has to find it
// by itself.
struct Level : TestWorld {
    GameObject* camera = nullptr;
    engine::Camera* main = nullptr;
    game::CameraController* follower = nullptr;
    GameObject* root = nullptr;
    LevelScreen* screen = nullptr;

    Level() {
        make("EventManager")->addComponent<game::EventManager>();
        camera = make("Main Camera");
        camera->tag = "MainCamera";
        main = camera->addComponent<engine::Camera>();
        follower = camera->addComponent<game::CameraController>();
        root = make("Level");
        root->setActive(false);
        screen = root->addComponent<LevelScreen>();
    }
    // A marker camera of the level at a placement.
    engine::Camera* viewpoint(const std::string& name, Vec3 at, Vec3 euler, float fov, int layers) {
        GameObject* g = make(name, root);
        g->transform().setPosition(at);
        g->transform().setEulerAngles(euler);
        auto* c = g->addComponent<engine::Camera>();
        c->fieldOfView = fov;
        c->cullingMask = layers;
        // Disabled, the component merely carries the placement, field of view and layers that the
        // main camera takes over.
        c->setEnabled(false);
        return c;
    }
    void start() { root->setActive(true); }
};

// eps bounds each axis by itself, not the distance between the points.
void expectNear(Vec3 a, Vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace

// One completed objective ends the level, while a failed one has to come three times. The check at
// the top of the inner loop proves that neither the waiting nor the first two failures end it
// early.
TEST(LevelScreen, ScoreAndHealthEndTheLevelWithItsRoundedTime) {
    struct Case {
        const char* event;
        int raises;
        const char* ends;
    } cases[] = {
        {game::GameConstants::LEVEL_EVENTS::OBJECTIVE_COMPLETED, 1, kCompleted},
        {game::GameConstants::LEVEL_EVENTS::OBJECTIVE_FAILED, 3, kFailed},
    };
    for (const Case& c : cases) {
        Level t;
        t.start();
        EventLog events({kCompleted, kFailed});
        t.frames(90);  // 1.5 s of level time
        for (int i = 0; i < c.raises; ++i) {
            EXPECT_EQ(events.names.size(), 0u) << c.event;
            game::EventManager::TriggerEvent(c.event, game::EventParam());
            t.frames(1);
        }
        ASSERT_EQ(events.names, std::vector<std::string>{c.ends}) << c.event;
        // By now 91 or 93 frames of 1/60 s have passed, about 1.52 or 1.55 s; cutting off the
        // fraction would give 1.
        EXPECT_EQ(events.ints[0], 2) << c.event;  // 1.5x s rounds to 2
        EXPECT_TRUE(t.screen->isEnded);
        t.frames(5);
        EXPECT_EQ(events.names.size(), 1u) << c.event;
    }
}

// With both flags set the win does not suppress the loss: both events go out in the same frame.
TEST(LevelScreen, ForcedOutcomesEndTheFirstFrameCompletionFirst) {
    struct Case {
        bool win, lose;
        std::vector<std::string> expected;
    } cases[] = {
        {true, false, {kCompleted}},
        {false, true, {kFailed}},
        {true, true, {kCompleted, kFailed}},
    };
    for (const Case& c : cases) {
        Level t;
        t.screen->forceWin = c.win;
        t.screen->forceLose = c.lose;
        t.start();
        EventLog events({kCompleted, kFailed});
        t.frames(1);
        EXPECT_EQ(events.names, c.expected);
        // One frame is about 0.017 s of level time, which rounds to 0.
        EXPECT_EQ(events.ints[0], 0);
        t.frames(10);
        EXPECT_EQ(events.names, c.expected);  // later frames raise nothing
    }
}

TEST(LevelScreen, CoinsAndTheReactionListsFollowTheLevelEvents) {
    Level t;
    int earned = 0, ends = 0, wins = 0;
    t.screen->onCollectibleEarned.addListener([&] { ++earned; });
    t.screen->onEnd.addListener([&] { ++ends; });
    t.screen->onWin.addListener([&] { ++wins; });
    t.start();
    game::EventParam five(nullptr, nullptr, 5);
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::COLLECTIBLE_EARNED, five);
    // The 5 carried by the event comes on top of 100 coins the level already holds.
    EXPECT_EQ(t.screen->GetCoins(), 105);
    EXPECT_EQ(earned, 1);
    // Every end event runs its reactions, also after the level has ended.
    game::EventManager::TriggerEvent(kCompleted, game::EventParam());
    game::EventManager::TriggerEvent(kCompleted, game::EventParam());
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(t.screen->isLevelEnd());
    EXPECT_TRUE(t.screen->isEnded);  // what the lifecycle asks
}

TEST(LevelScreen, TheStartViewpointIsFlownToOverASecondThenItsLayersAndReactions) {
    Level t;
    engine::Camera* start = t.viewpoint("StartCam", {0, 11, -11}, {30, 0, 0}, 50, 0x00FF);
    int arrived = 0;
    t.screen->startCam = start;
    t.screen->onStartCamEnd.addListener([&] { ++arrived; });
    t.camera->transform().setPosition({0, 20, -5});
    t.start();
    // Half of the flight's second. The share of the way still left is 2^(-10 * 0.5), about 0.03,
    // so of the 9 units between y 20 and y 11 some 0.28 remain. The layers wait for the arrival,
    // hence the mask of all bits until then.
    t.frames(30);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(t.main->cullingMask, -1);
    // Exponential ease-out: most of the way in the first moments.
    EXPECT_NEAR(t.camera->transform().position().y, 11.0f + 9 * std::pow(2.0f, -5.0f), 0.05f);
    // 62 frames in all, two more than a second needs, so rounding in the summed frame times cannot
    // leave the flight unfinished.
    t.frames(32);
    EXPECT_EQ(arrived, 1);
    expectNear(t.camera->transform().position(), {0, 11, -11}, 1e-3f, "position");
    EXPECT_NEAR(t.main->fieldOfView, 50, 1e-3f);
    EXPECT_NEAR(t.camera->transform().eulerAngles().x, 30, 0.05f);
    EXPECT_EQ(t.main->cullingMask, 0x00FF);
    EXPECT_TRUE(t.follower->enabled());  // the routine form leaves the follower alone
}

TEST(LevelScreen, WinAndLoseViewpointsStopTheFollowerAtOnce) {
  {
    Level t;
    t.screen->winCam = t.viewpoint("WinCam", {0, 5, 80}, {14, 180, 0}, 55, 0x0F);
    t.start();
    game::EventManager::TriggerEvent(kCompleted, game::EventParam());
    EXPECT_FALSE(t.follower->enabled());
    EXPECT_EQ(t.main->cullingMask, 0x0F);  // at once in the immediate form
    t.frames(62);
    expectNear(t.camera->transform().position(), {0, 5, 80}, 1e-3f, "win");
  }
  {
    // A loss caused by an object with a camera below it flies there.
    Level l;
    l.start();
    GameObject* killer = l.make("Killer");
    GameObject* eye = l.make("Eye", killer);
    eye->transform().setPosition({3, 2, 1});
    eye->addComponent<engine::Camera>()->setEnabled(false);
    // No lose viewpoint is set here. The killer travels as the event's second argument, and the
    // camera is found on its child, not on the object itself.
    game::EventParam lost(nullptr, killer);
    game::EventManager::TriggerEvent(kFailed, lost);
    EXPECT_FALSE(l.follower->enabled());
    EXPECT_TRUE(l.screen->isEnded);
    l.frames(62);
    expectNear(l.camera->transform().position(), {3, 2, 1}, 1e-3f, "lose");
  }
  {
    // Without viewpoints the camera stays.
    Level n;
    n.start();
    n.camera->transform().setPosition({1, 2, 3});
    game::EventManager::TriggerEvent(kCompleted, game::EventParam());
    n.frames(10);
    expectNear(n.camera->transform().position(), {1, 2, 3}, 1e-6f, "none");
    EXPECT_TRUE(n.follower->enabled());
  }
}
