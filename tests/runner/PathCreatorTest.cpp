/*
 * Feeds touches to a path drawn on the ground and checks which of them become points. The first
 * two tests hand positions straight to sample(), which leaves the distance rules alone to be
 * tested. The last one goes the whole way, from queued pointer events through the main camera to a
 * collider on the ground layer, and is the one that covers the game's switches and the report on
 * release.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameManager.h"
#include "game/runner/PathCreator.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;
using game::PathCreator;

namespace {
// The line renderer is added before the path creator on the same object, and the drawn points are
// mirrored into it. The callbacks capture this, so a Drawing must stay where it was built and not
// be copied.
struct Drawing : TestWorld {
    PathCreator* path = nullptr;
    engine::LineRenderer* line = nullptr;
    std::vector<std::vector<Vec3>> reported;
    int started = 0, resets = 0;
    Drawing() {
        engine::GameObject* g = make("Path");
        line = g->addComponent<engine::LineRenderer>();
        path = g->addComponent<PathCreator>();
        path->onNewPathCreated = [this](const std::vector<Vec3>& p) { reported.push_back(p); };
        path->onPathCreationStarted = [this] { ++started; };
        path->onPathReset = [this] { ++resets; };
    }
    void touch(Vec3 p) { path->sample(p); }
};
}  // namespace

// Each touch is measured from the last accepted point. From z 5, a step of 0.05 is dropped and one
// of 2 is taken; from z 7, a step of 3 is dropped and one of 2 is taken again. That leaves points
// at 5, 7 and 9, each stored 0.01 above the touched height.
TEST(PathCreator, TheFirstTouchStartsThePathAndStrokesGrowItWithinReach) {
    Drawing t;
    t.path->isDrawing = false;
    t.touch({5, 0, 5});  // anywhere on the ground
    ASSERT_EQ(t.path->points.size(), 1u);
    EXPECT_EQ(t.path->points[0], Vec3(5, 0.01f, 5));
    EXPECT_EQ(t.line->points, t.path->points);
    t.touch({5, 0, 5.05f});  // too near
    t.touch({5, 0, 7});
    t.touch({5, 0, 10});     // a fast stroke: too far, dropped until the finger comes back
    t.touch({5, 0, 9});
    EXPECT_EQ(t.path->points.size(), 3u);
    EXPECT_NEAR(t.path->points.back().z, 9, 1e-6f);
    EXPECT_EQ(PathCreator::DistanceToPoint({0, 0, 0}, {3, 4, 0}), 5);
    t.path->Clear();
    // An empty path has no last point, and the distance to it is infinite rather than zero, so it
    // cannot pass for a touch that is too near.
    EXPECT_TRUE(std::isinf(t.path->DistanceToLastPoint({0, 0, 0})));
}

TEST(PathCreator, ANewTouchNearAPointCutsThePathBackThere) {
    Drawing t;
    for (float z : {0.0f, 2.0f, 4.0f, 6.0f}) t.touch({0, 0, z});
    t.path->isDrawing = false;  // the finger was lifted
    t.touch({5, 0, 5});         // far from every point: nothing
    EXPECT_EQ(t.path->points.size(), 4u);
    t.touch({0, 0, 2.5f});      // near the second point: cut there and go on from the touch
    // The touch lies 0.5 from the point at z 2. That point goes together with those at 4 and 6,
    // and the touch takes its place: 0 and 2.5 are left.
    ASSERT_EQ(t.path->points.size(), 2u);
    EXPECT_NEAR(t.path->points[1].z, 2.5f, 1e-6f);
    EXPECT_TRUE(t.path->isDrawing);
}

TEST(PathCreator, DrawsWithThePointerOnTheGroundAndReportsThePathOnRelease) {
    Drawing t;
    engine::GameObject* cam = t.make("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 20, 0});
    cam->transform().setEulerAngles({90, 0, 0});  // straight down
    cam->addComponent<engine::Camera>();
    engine::GameObject* ground = t.make("Ground");
    ground->setLayer(engine::LayerMask::nameToLayer("Ground"));
    ground->addComponent<engine::BoxCollider>()->size = {100, 0.2f, 100};
    game::GameManager* game = t.make("GameManager")->addComponent<game::GameManager>();
    t.path->isInteractable = true;
    t.path->isDrawing = false;

    LogCapture log;
    game->GameIsRunning = false;  // between levels nothing is drawn
    t.world.input.queuePointer(PointerEvent::Kind::Down, {540, 960});
    t.frames(1);
    EXPECT_TRUE(t.path->points.empty());
    game->GameIsRunning = true;
    // The finger went down while the game was not running and is still held. A move is enough to
    // begin the path, without a new press.
    t.world.input.queuePointer(PointerEvent::Kind::Move, {540, 960});
    t.frames(1);
    ASSERT_EQ(t.path->points.size(), 1u);
    EXPECT_NEAR(t.path->points[0].x, 0, 0.05f);
    EXPECT_NEAR(t.path->points[0].z, 0, 0.05f);
    // The 50 pixels must come out on the ground as a step that is neither too near nor too far, or
    // no second point is added.
    t.world.input.queuePointer(PointerEvent::Kind::Move, {540, 1010});
    t.frames(1);
    ASSERT_EQ(t.path->points.size(), 2u);
    EXPECT_GE(t.started, 1);
    t.world.input.queuePointer(PointerEvent::Kind::Up, {540, 1010});
    t.frames(1);
    ASSERT_EQ(t.reported.size(), 1u);
    EXPECT_EQ(t.reported[0].size(), 2u);

    // Cleared, a release without drawing reports nothing.
    t.path->Clear();
    EXPECT_EQ(t.resets, 1);
    EXPECT_TRUE(t.line->points.empty());
    // The game is still running here, so it is this switch alone that keeps the press from
    // starting a path.
    game->StopDrawing = true;
    t.world.input.queuePointer(PointerEvent::Kind::Down, {100, 100});
    t.frames(1);
    t.world.input.queuePointer(PointerEvent::Kind::Up, {100, 100});
    t.frames(1);
    EXPECT_EQ(t.reported.size(), 1u);
    EXPECT_TRUE(t.path->points.empty());
}
