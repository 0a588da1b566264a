#include <gtest/gtest.h>

#include "runner/RunnerFixture.h"

using namespace runnertest;

namespace {
constexpr float kStep = 0.02f;  // the physics step

// Local x of the head after `steps` physics steps (three frames of 1/60 s make 2.5 steps).
float headX(RunnerFixture& t) { return t.head->transform().localPosition().x; }

void physicsSteps(RunnerFixture& t, int steps) {
    // 0.02 s frames give exactly one physics step each.
    for (int i = 0; i < steps; ++i) t.world.frame(kStep);
}
}  // namespace

TEST(RunnerMovement, OnlyTheFirstBeginDragStartsTheRunAndItsMusic) {
    RunnerFixture t;
    t.start();
    t.input->_isPointerDown = true;
    t.input->_isPointerClick = true;
    physicsSteps(t, 3);
    EXPECT_FALSE(t.runner->gameStarted);
    EXPECT_FLOAT_EQ(t.runnerObject->transform().position().z, 0);

    t.input->_isBeginDrag = true;
    physicsSteps(t, 1);
    EXPECT_TRUE(t.runner->gameStarted);
    t.input->_isBeginDrag = true;  // a later drag starts nothing more
    physicsSteps(t, 1);
    EXPECT_EQ(t.sounds.count("play bkg-music loop"), 1);
    EXPECT_EQ(t.sounds.count("stop success"), 1);  // the runner's creation stops the last level's
}

TEST(RunnerMovement, RunsForwardAtItsSpeedEveryPhysicsStep) {
    RunnerFixture t;
    t.start();
    t.runner->StartGame();
    physicsSteps(t, 50);
    EXPECT_NEAR(t.runnerObject->transform().position().z, 10.0f, 1e-3f);
    EXPECT_NEAR(t.head->transform().position().z, 10.0f, 1e-3f);  // the stack rides with it
}

TEST(RunnerMovement, DragDeltaSlidesTheHeadClampedWithinTheBand) {
    struct Case {
        const char* what;
        float delta;
        int steps;
        float expectedX;
    } cases[] = {
        // Within the clamp: one move per distinct delta, however long it is held.
        {"small delta held", 10, 20, 0.5f * 10 * kStep},
        // Beyond the clamp (30): it moves at the clamped rate on every step.
        {"large delta held", 100, 5, 0.5f * 30 * kStep * 5},
        {"large delta to the left", -100, 5, -0.5f * 30 * kStep * 5},
        // Long enough to reach the band's edge, never past it.
        {"large delta long held", 100, 200, 2.5f},
        {"large delta to the left long held", -100, 200, -2.5f},
    };
    for (const Case& c : cases) {
        RunnerFixture t;
        t.start();
        t.runner->StartGame();
        t.drag(c.delta);
        physicsSteps(t, c.steps);
        EXPECT_NEAR(headX(t), c.expectedX, 1e-4f) << c.what;
        EXPECT_LE(std::fabs(headX(t)), t.runner->xOffset + 1e-5f) << c.what;
    }
}

TEST(RunnerMovement, ANewDeltaMovesAgainAndTheEndOfTheDragDoesNot) {
    RunnerFixture t;
    t.start();
    t.runner->StartGame();
    t.drag(10);
    physicsSteps(t, 1);
    t.drag(12);
    physicsSteps(t, 1);
    EXPECT_NEAR(headX(t), 0.5f * (10 + 12) * kStep, 1e-5f);
    // The frame a drag ends no slide happens, even for a new delta.
    t.drag(20);
    t.input->_isEndDrag = true;
    physicsSteps(t, 1);
    EXPECT_NEAR(headX(t), 0.5f * 22 * kStep, 1e-5f);
    // Without a drag in progress nothing slides.
    t.input->_isDrag = false;
    t.input->_deltaPos = Vec3(25, 0, 0);
    physicsSteps(t, 3);
    EXPECT_NEAR(headX(t), 0.5f * 22 * kStep, 1e-5f);
}

TEST(RunnerMovement, NothingMovesBeforeTheRunOrOnceItIsFinishing) {
    RunnerFixture t;
    t.start();
    t.drag(100);
    physicsSteps(t, 10);
    EXPECT_FLOAT_EQ(headX(t), 0);
    EXPECT_FLOAT_EQ(t.runnerObject->transform().position().z, 0);
    t.runner->StartGame();
    t.runner->isFinishing = true;
    physicsSteps(t, 10);
    EXPECT_FLOAT_EQ(headX(t), 0);
    EXPECT_FLOAT_EQ(t.runnerObject->transform().position().z, 0);
}

TEST(RunnerMovement, CrossingTheFinishCentresTheHeadStopsSteeringAndSpeedsUp) {
    RunnerFixture t;
    t.judge(-1.45f, 100);  // a dress still on its way to her keeps the finish waiting
    t.start();
    t.runner->dresscount = 1;
    t.runner->StartGame();
    t.drag(100);
    physicsSteps(t, 10);
    ASSERT_GT(headX(t), 1);
    LogCapture log;
    auto* item = t.stacked(2);
    item->startRoutine(game::RootController::finishBehCRT(t.runner));
    EXPECT_TRUE(t.runner->finishTrigger);
    EXPECT_TRUE(log.has("FinishLine1"));
    EXPECT_EQ(t.head->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(t.runner->horizontalSpeed, 0);
    t.drag(-100);
    physicsSteps(t, 4);
    EXPECT_FLOAT_EQ(headX(t), 0);
    EXPECT_FLOAT_EQ(t.runner->forwardSpeed, 10);  // for 0.1 s
    physicsSteps(t, 2);
    EXPECT_FLOAT_EQ(t.runner->forwardSpeed, game::RootController::kFinishSpeed);
}

TEST(RunnerMovement, ACrossingRoutineWhoseItemGoesBeforeTheSpeedUpLeavesTheSpeed) {
    RunnerFixture t;
    t.judge(-1.45f, 100);
    t.start();
    t.runner->dresscount = 1;
    t.stacked(2)->objectIndex = 2;
    auto* item = t.stacked(0);
    item->startRoutine(game::RootController::finishBehCRT(t.runner));
    engine::destroy(item->gameObject());
    physicsSteps(t, 10);
    EXPECT_TRUE(t.runner->finishTrigger);
    EXPECT_FLOAT_EQ(t.runner->forwardSpeed, 10);
}
