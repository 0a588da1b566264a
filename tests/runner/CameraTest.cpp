/*
 * Checks the components that move the runner's camera or spin objects, plus the one that sets the
 * frame rate. The camera rig follows the runner along z and turns towards a second viewpoint after
 * a successful finish; the follow camera keeps a fixed offset to its target. Tests place objects,
 * step frames and compare positions with values worked out by hand. The rig's links must be in
 * place before the fixture starts.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/runner/CameraBehaviour.h"
#include "game/runner/CameraController.h"
#include "game/runner/FrameRate.h"
#include "game/runner/SimpleRotator.h"
#include "runner/RunnerFixture.h"

using namespace runnertest;

namespace {
// The runner's camera rig: level with a viewpoint on the runner, swinging to a win viewpoint.
struct Rig : RunnerFixture {
    GameObject* rig = nullptr;
    GameObject* target = nullptr;
    GameObject* target2 = nullptr;
    game::CameraBehaviour* behaviour = nullptr;
    explicit Rig(float runnerSpeed = 10) {
        // Set before the camera component exists, because that component copies the value for its
        // own use.
        runner->forwardSpeed = runnerSpeed;
        target = make("CameraTarget", runnerObject);
        // The target is a child of the runner and so travels with it. Its pitch of 10 degrees is
        // the angle the rig is expected to take on.
        target->transform().setLocalEulerAngles({10, 0, 0});
        target2 = make("WinPoint", level);
        target2->transform().setPosition({0, 0, 100});
        target2->transform().setEulerAngles({20, 180, 0});
        rig = make("CameraRig", level);
        rig->transform().setPosition({1, 12, -10});
        behaviour = rig->addComponent<game::CameraBehaviour>();
        behaviour->rootController = runner;
        behaviour->target = target;
        behaviour->target2 = target2;
        behaviour->rotSpeed = 2;
        // Comes last, so the behaviour finds its runner and both viewpoints linked when it starts
        // running.
        start();
    }
    Vec3 at() const { return rig->transform().position(); }
};
}  // namespace

TEST(CameraBehaviour, KeepsLevelWithTheRunnerItsHeightAndSideUnchanged) {
    Rig t;
    t.runner->StartGame();
    t.frames(60);
    EXPECT_NEAR(t.at().z, t.runnerObject->transform().position().z, 1e-3f);
    EXPECT_FLOAT_EQ(t.at().x, 1);
    EXPECT_FLOAT_EQ(t.at().y, 12);
    EXPECT_NEAR(t.rig->transform().eulerAngles().x, 10, 1e-3f);
    EXPECT_FLOAT_EQ(t.behaviour->speed, 10);  // the runner's speed, taken at creation
}

// The speed acts as the share of the remaining distance covered in a frame. From -10 to 40 is 50
// units, a quarter of that is 12.5, so the rig lands at 2.5. At the default speed of 10 the rig
// closes the whole gap at once.
TEST(CameraBehaviour, ASlowBlendMovesPartOfTheWayEachFrame) {
    Rig t(0.25f);
    t.runnerObject->transform().setPosition({0, 0, 40});
    t.frames(1);
    EXPECT_NEAR(t.at().z, -10 + 50 * 0.25f, 1e-3f);
}

TEST(CameraBehaviour, SwingsToTheWinViewpointOnlyAfterASuccess) {
    // Twelve is the smallest count shown here to bring the swing, and eleven just misses it. Both
    // cases set Finish, so finishing alone is not enough.
    struct Case {
        int judges;
        bool swings;
    } cases[] = {{12, true}, {11, false}};
    for (const Case& c : cases) {
        Rig t;
        t.runner->StartGame();
        t.frames(30);
        const Vec3 before = t.at();
        t.runner->Finish = true;
        t.runner->GirlCount = c.judges;
        t.frames(5);
        if (c.swings) {
            EXPECT_NEAR(t.at().z, 100, 1e-3f);
            EXPECT_NEAR(t.rig->transform().eulerAngles().y, 180, 0.01f);
            // The win viewpoint has x = 0, yet the rig keeps its own x of 1: it takes over the
            // place along z and the rotation.
            EXPECT_FLOAT_EQ(t.at().x, 1);
        } else {
            // A soft fail leaves the camera where the finish found it.
            EXPECT_NEAR(t.at().z, before.z, 0.2f);
            // Waits half a second longer, to catch a swing that would merely start late.
            t.frames(30);
            EXPECT_NEAR(t.at().z, before.z, 0.2f);
        }
    }
}

TEST(CameraController, KeepsItsOffsetToTheTargetAtTheEndOfEveryFrame) {
    TestWorld t;
    GameObject* target = t.make("Target");
    target->transform().setPosition({1, 0, 5});
    GameObject* cam = t.make("Cam");
    cam->transform().setPosition({1, 8, -5});
    auto* follow = cam->addComponent<game::CameraController>();
    follow->target = target;
    // Awake records the offset as camera minus target, (1, 8, -5) - (1, 0, 5) = (0, 8, -10), so
    // the target and both positions must be set first. After the move, (3, 1, 50) plus that offset
    // gives (3, 9, 40).
    follow->Awake();
    EXPECT_EQ(follow->offset, Vec3(0, 8, -10));
    target->transform().setPosition({3, 1, 50});
    t.frames(1);
    EXPECT_EQ(cam->transform().position(), Vec3(3, 9, 40));
}

TEST(SimpleRotator, SpinsAboutTheWorldAxes) {
    TestWorld t;
    GameObject* parent = t.make("Parent");
    parent->transform().setEulerAngles({0, 90, 0});
    GameObject* g = t.make("Saw", parent);
    auto* spin = g->addComponent<game::SimpleRotator>();
    EXPECT_FLOAT_EQ(spin->speedZ, 10);
    const engine::Quat before = g->transform().rotation();
    t.frames(60);
    // Sixty frames make one second, so a speed of 10 turns 10 degrees. Multiplying from the left
    // applies the turn about the world's z axis; the parent's yaw of 90 degrees would make a turn
    // about the local axis end elsewhere.
    const engine::Quat expected = glm::angleAxis(glm::radians(10.0f), Vec3(0, 0, 1)) * before;
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(g->transform().rotation(), expected)), 1, 1e-5f);
}

TEST(FrameRate, AsksForSixtyFramesASecond) {
    TestWorld t;
    // Starts from another value, so the 60 must come from the component.
    engine::Time::setTargetFrameRate(30);
    t.make("FrameRate")->addComponent<game::FrameRate>();
    t.frames(1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}
