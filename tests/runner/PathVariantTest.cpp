/*
 * Checks the runner variant in which a follower travels along a line of points and carries the
 * character as its child. Input is written straight into the input manager's fields, and each
 * step() then runs one frame of 0.02 s. The player turns that input into the follower's speed and
 * sideways offset and into its own rotation, so the results are read from both objects.
 */
#include <gtest/gtest.h>

#include "game/runner/PathFollower.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerMovement.h"
#include "runner/RunnerFixture.h"

using namespace runnertest;

namespace {
struct PathRun : TestWorld {
    game::InputManager* input = nullptr;
    game::PathFollower* follower = nullptr;
    game::PlayerMovement* player = nullptr;
    PathRun() {
        make("EventManager")->addComponent<game::EventManager>();
        input = make("Input")->addComponent<game::InputManager>();
        GameObject* carrier = make("Follower");
        follower = carrier->addComponent<game::PathFollower>();
        follower->points = {{0, 0, 0}, {0, 0, 100}};
        player = make("Character", carrier)->addComponent<game::PlayerMovement>();
    }
    void step() { world.frame(0.02); }
};
}  // namespace

TEST(PathVariant, TheFirstClickLetsTheFollowerRun) {
    PathRun t;
    // Nobody assigns the follower: the player finds it on the carrier above it.
    EXPECT_EQ(t.player->follower.get(), t.follower);
    t.step();
    EXPECT_FLOAT_EQ(t.follower->followSpeed, 0);
    t.input->_isPointerClick = true;
    t.step();
    t.step();
    EXPECT_FLOAT_EQ(t.follower->followSpeed, 1);
    // 25 steps of 0.02 s at speed 1 cover about 0.5 units; the bound of 0.4 leaves room for a
    // frame lost at the start.
    for (int i = 0; i < 25; ++i) t.step();
    EXPECT_GT(t.follower->transform().position().z, 0.4f);
}

TEST(PathVariant, SmallTurnsOnlyAndSlidesStrictlyInsideTheOffset) {
    PathRun t;
    t.player->canMove = true;
    t.player->rotationSpeed = 10;
    t.player->slideSpeed = 5;
    t.player->slideOffset = 2;
    t.input->_isDrag = true;
    // Each new delta turns by (delta clamped to 5) x 10 degrees: 20, then 20 + 50 would be past 30.
    t.input->_deltaPos = Vec3(2, 0, 0);
    t.step();
    EXPECT_NEAR(t.player->transform().localEulerAngles().y, 20, 1e-3f);
    t.input->_deltaPos = Vec3(7, 0, 0);
    // The turn is refused as a whole, not cut down to the limit: the angle stays at 20 instead of
    // going to 30.
    t.step();
    EXPECT_NEAR(t.player->transform().localEulerAngles().y, 20, 1e-3f);
    // Slides: x = offset + clamp(delta) * step * slideSpeed; exactly at the edge is refused.
    t.follower->offset = {1.5f, 0.3f};
    t.input->_deltaPos = Vec3(5, 0, 0);  // 1.5 + 5 * 0.02 * 5 = 2.0
    t.step();
    EXPECT_FLOAT_EQ(t.follower->offset.x, 1.5f);
    t.input->_deltaPos = Vec3(-5, 0, 0);  // 1.0
    t.step();
    EXPECT_NEAR(t.follower->offset.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.follower->offset.y, 0.3f);
}

TEST(PathVariant, IdleAndDeadStopTheFollower) {
    PathRun t;
    auto* state = t.player->gameObject()->addComponent<game::Player>();
    t.follower->followSpeed = 3;
    state->setState(game::Player::States::run);
    // Running keeps the speed it finds; it does not set one of its own.
    EXPECT_FLOAT_EQ(t.follower->followSpeed, 3);
    state->setState(game::Player::States::dead);
    EXPECT_FLOAT_EQ(t.follower->followSpeed, 0);
    EXPECT_EQ(state->State(), game::Player::States::dead);
}
