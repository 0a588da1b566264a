#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

TEST(RunnerMovement, EachStepSlidesTheHeadByTheDragMovementSinceTheLastOne) {
    constexpr float k = 0.01f;  // the fixture's horizontalSpeed: world units a pixel
    struct Case {
        const char* what;
        std::vector<std::vector<float>> events;  // the drag events before each physics step
        int stillSteps;                          // steps with no drag event after them
        float expectedX;
    } cases[] = {
        // One event moves the head once, however long the finger then holds still.
        {"one event held", {{10}}, 20, k * 10},
        // Every event counts, several in one step too, and a steady pace moves at that pace.
        {"three events in one step", {{10, 10, 10}}, 5, k * 30},
        {"the same delta every step", {{4}, {4}, {4}, {4}, {4}}, 5, k * 20},
        {"back and forth", {{12}, {12}, {-8}, {-8}, {-8}}, 5, k * 0},
        // Beyond the clamp (60 a step) the rest is slid over the next steps, none of it lost.
        {"a flick beyond the clamp", {{150}}, 0, k * 60},
        {"a flick beyond the clamp, slid out", {{150}}, 4, k * 150},
        {"a flick to the left, slid out", {{-150}}, 4, -k * 150},
        // The band's edge stops it; movement pushed beyond it is not owed afterwards.
        {"far beyond the band", {{60}, {60}, {60}, {60}, {60}}, 3, 2.5f},
        {"far beyond the band, then back", {{60}, {60}, {60}, {60}, {60}, {-50}}, 3, 2.5f - k * 50},
        {"far beyond the band to the left", {{-60}, {-60}, {-60}, {-60}, {-60}}, 3, -2.5f},
    };
    for (const Case& c : cases) {
        RunnerFixture t;
        t.start();
        t.runner->StartGame();
        for (const auto& step : c.events) {
            for (float dx : step) t.drag(dx);
            physicsSteps(t, 1);
        }
        physicsSteps(t, c.stillSteps);
        EXPECT_NEAR(headX(t), c.expectedX, 1e-4f) << c.what;
        EXPECT_LE(std::fabs(headX(t)), t.runner->xOffset + 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(t.input->deltaPos().x, c.events.back().back()) << c.what << ": the last event's delta";
    }
}

TEST(RunnerMovement, TheEndOfTheDragSlidesNothingMoreThanTheFingerMoved) {
    RunnerFixture t;
    t.start();
    t.runner->StartGame();
    t.drag(10);
    physicsSteps(t, 1);
    EXPECT_NEAR(headX(t), 0.01f * 10, 1e-5f);
    // A step that sees the drag's end does not slide; the movement before the end waits for the
    // next step, and none of it is lost or slid twice.
    t.drag(20);
    t.input->_isEndDrag = true;
    physicsSteps(t, 1);
    EXPECT_NEAR(headX(t), 0.01f * 10, 1e-5f);
    t.input->_isDrag = false;
    physicsSteps(t, 3);
    EXPECT_NEAR(headX(t), 0.01f * 30, 1e-5f);
    // Without a drag in progress nothing slides, whatever the last delta was.
    t.input->_deltaPos = Vec3(25, 0, 0);
    physicsSteps(t, 3);
    EXPECT_NEAR(headX(t), 0.01f * 30, 1e-5f);
}

TEST(RunnerMovement, ANewLevelStartsFromTheFingersNextMove) {
    RunnerFixture t;
    t.start();
    // Dragged while the last level finished (nothing took it): the new level does not owe it.
    t.drag(40);
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED, game::EventParam());
    t.runner->StartGame();
    physicsSteps(t, 3);
    EXPECT_FLOAT_EQ(headX(t), 0);
    t.drag(5);
    physicsSteps(t, 1);
    EXPECT_NEAR(headX(t), 0.05f, 1e-5f);
}

TEST(RunnerMovement, NothingMovesBeforeTheRunOrOnceItIsFinishing) {
    RunnerFixture t;
    t.start();
    t.drag(100);
    physicsSteps(t, 10);
    EXPECT_FLOAT_EQ(headX(t), 0);  // the run has not begun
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
    ASSERT_NEAR(std::fabs(headX(t)), 1, 1e-4f);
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
