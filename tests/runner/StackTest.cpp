#include <gtest/gtest.h>

#include "runner/RunnerFixture.h"

using namespace runnertest;
using game::CollectibleBehaviour;

namespace {
Vec3 local(const CollectibleBehaviour* item) { return item->transform().localPosition(); }
}  // namespace

TEST(Stack, APieceJoinsAtTheTailOnlyWhenTheStackTouchesIt) {
    RunnerFixture t;
    t.start();
    EventLog events({game::GameConstants::GameEvents::COLLECTIBLE_PICKED, game::GameConstants::GameEvents::COLLECTIBLE_PICKUP});
    CollectibleBehaviour* a = t.piece(0, 5);
    CollectibleBehaviour* b = t.piece(2, 9);
    CollectibleBehaviour* c = t.piece(-2, 12);

    // Two pieces lying on the track do nothing to each other.
    b->onContact(*c->gameObject());
    EXPECT_FALSE(b->isCollected);
    EXPECT_FALSE(c->isCollected);

    a->onContact(*t.head);
    ASSERT_TRUE(a->isCollected);
    EXPECT_EQ(a->gameObject()->parent(), t.stack);
    EXPECT_EQ(a->gameObject()->tag, "inStack");
    EXPECT_EQ(a->target.get(), t.head);
    EXPECT_EQ(local(a), Vec3(0, 0, 1.3f));

    // Touching the first stacked piece, or the head: either way it goes one gap past the tail.
    b->onContact(*t.head);
    EXPECT_EQ(b->gameObject()->siblingIndex(), 2);
    EXPECT_EQ(b->target.get(), a->gameObject());
    EXPECT_NEAR(local(b).z, 2.6f, 1e-5f);
    EXPECT_NEAR(local(b).x, 0, 1e-5f);  // the tail's x, not where it lay

    EXPECT_EQ(events.names, (std::vector<std::string>{"COLLECTIBLE_PICKED", "COLLECTIBLE_PICKUP", "COLLECTIBLE_PICKED",
                                                      "COLLECTIBLE_PICKUP"}));
    EXPECT_EQ(t.sounds.count("play pickup_item"), 2);
}

TEST(Stack, APieceAlreadyChangedJoinsWithTheWiderGap) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* a = t.stacked(0);
    CollectibleBehaviour* dressed = t.piece(0, 20, 1);
    dressed->onContact(*a->gameObject());
    EXPECT_FLOAT_EQ(dressed->joinFactor, 3);
    EXPECT_NEAR(local(dressed).z, 1.3f + 3, 1e-5f);
}

TEST(Stack, EachPieceFollowsTheOneBeforeItWithASmoothedLag) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* a = t.stacked(0);
    t.head->transform().setLocalPosition({2, 0, 0});
    const float dt = 1.0f / 60;
    t.frames(1);
    const float share = 20 * dt;
    // Toward (head x, own y, head z + gap) by the follow share of the way.
    EXPECT_NEAR(local(a).x, 2 * share, 1e-4f);
    EXPECT_NEAR(local(a).z, 1.3f, 1e-4f);
    t.frames(60);
    EXPECT_NEAR(local(a).x, 2, 1e-3f);
    // The head never follows anything.
    EXPECT_EQ(t.head->transform().localPosition(), Vec3(2, 0, 0));
}

TEST(Stack, PiecesAreDrawnTowardAGateOrAJudgeWhileTheyAreItsTarget) {
    struct Case {
        const char* what;
        const char* tag;
        int stage;
        Vec3 goal;  // for a target at world (2, 0, 40), the piece starting at its place in the stack
    } cases[] = {
        {"fabric toward a pattern gate", "PatternChanger", 0, {2, 0, 40}},
        {"dress toward a pattern gate", "PatternChanger", 2, {1, 0, 41}},
        {"dress toward a judge, climbing", "girl", 2, {2, 1, 40}},
    };
    for (const Case& c : cases) {
        RunnerFixture t;
        t.start();
        CollectibleBehaviour* item = t.stacked(c.stage);
        GameObject* to = t.make("Target");
        to->tag = c.tag;
        to->transform().setPosition({2, 0, 40});
        item->target = to;
        Vec3 before = item->transform().position();
        t.frames(1);
        const float share = 20.0f / 60;
        Vec3 goal = c.goal;
        if (std::string(c.tag) == "girl") goal.y = before.y + 1;
        Vec3 expected = before + (goal - before) * share;
        Vec3 now = item->transform().position();
        EXPECT_NEAR(now.x, expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(now.y, expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(now.z, expected.z, 1e-3f) << c.what;
    }
}

TEST(Stack, AnObstacleKnocksOffOnlyThePieceThatTouchedItAndTheGapCloses) {
    RunnerFixture t;
    t.start();
    LogCapture log;
    CollectibleBehaviour* a = t.stacked(0);
    CollectibleBehaviour* b = t.stacked(0);
    CollectibleBehaviour* c = t.stacked(0);
    CollectibleBehaviour* d = t.stacked(0);
    GameObject* obstacle = t.across("Obstacle", "Wall", 300);  // its contacts are given by hand
    t.frames(10);

    // The head is never knocked off.
    t.headItem->onContact(*obstacle);
    EXPECT_EQ(t.head->parent(), t.stack);
    EXPECT_EQ(t.head->tag, "inStack");

    const Vec3 at = b->transform().position();
    b->onContact(*obstacle);
    EXPECT_TRUE(log.has(b->gameObject()->name + "==>Destroyed"));
    EXPECT_TRUE(b->destroyed);
    EXPECT_FALSE(b->isCollected);
    EXPECT_FALSE(b->changeable);
    EXPECT_EQ(b->gameObject()->parent(), nullptr);
    EXPECT_EQ(b->gameObject()->tag, "Destroyed");
    EXPECT_EQ(b->transform().position(), at);  // keeps its place in the world
    // A point 20 up, 5 to 9 further along z, at a whole x from -6 to 5.
    EXPECT_FLOAT_EQ(b->destroyedPos.y, at.y + 20);
    const float dz = b->destroyedPos.z - at.z;
    // Whole steps, up to float rounding of the item's own z.
    EXPECT_TRUE(dz > 4.999f && dz < 9.001f && std::fabs(dz - std::round(dz)) < 1e-4f) << dz;
    EXPECT_TRUE(b->destroyedPos.x >= -6 && b->destroyedPos.x <= 5 && b->destroyedPos.x == std::floor(b->destroyedPos.x));
    EXPECT_EQ(a->gameObject()->parent(), t.stack);
    EXPECT_EQ(d->gameObject()->parent(), t.stack);
    EXPECT_EQ(c->target.get(), b->gameObject());  // still drawn toward the flying piece

    // It flies away and ignores the stack meanwhile.
    t.frames(6);
    EXPECT_GT(b->transform().position().y, at.y + 1);
    b->onContact(*t.head);
    EXPECT_FALSE(b->isCollected);

    // After a second it is gone; the next piece takes the one now before it and closes the gap.
    engine::Ref<CollectibleBehaviour> flying(b);
    t.frames(60);
    EXPECT_FALSE(flying);
    t.frames(2);
    EXPECT_EQ(c->target.get(), a->gameObject());
    t.frames(60);
    EXPECT_NEAR(local(c).z, local(a).z + 1.3f, 0.05f);
    EXPECT_EQ(d->target.get(), c->gameObject());  // pieces further on kept their targets
}

TEST(Stack, AKnockedOffDressStaysCounted) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* a = t.stacked(1);
    GameObject* gate = t.across("Transformer", "Gate", 200);
    a->onContact(*gate);
    ASSERT_EQ(t.runner->dresscount, 1);
    t.frames(70);
    a->onContact(*t.across("Obstacle", "Wall", 300));
    EXPECT_FALSE(a->DressCollider);  // the dress shape went with it
    t.frames(70);
    EXPECT_EQ(t.runner->dresscount, 1);
}

TEST(Stack, EveryJoinStartsAPickUpWaveFromTheNewestPieceToTheHead) {
    RunnerFixture t;
    t.start();
    LogCapture log;
    CollectibleBehaviour* a = t.stacked(0);
    CollectibleBehaviour* b = t.stacked(0);  // a second wave while the first runs
    EXPECT_EQ(log.count("StartAnimatons"), 2);
    auto* animA = a->gameObject()->getComponent<engine::Animator>();
    auto* animB = b->gameObject()->getComponent<engine::Animator>();
    EXPECT_EQ(animB->currentStateName(), "CollectObjectAnimation");  // the newest at once
    EXPECT_EQ(animA->currentStateName(), "CollectObjectAnimation");  // the first wave had reached it
    t.frames(30);
    EXPECT_EQ(animA->currentStateName(), "Idle");
    EXPECT_EQ(animB->currentStateName(), "Idle");
}

TEST(Stack, AWaveWalksTheStackAsItWasWhenItStarted) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* a = t.stacked(0);
    CollectibleBehaviour* b = t.stacked(0);
    CollectibleBehaviour* c = t.stacked(0);
    t.stacked(0);
    t.frames(60);  // the waves of those joins are over
    // A join starts a wave (the newest piece, then toward the head); c is knocked off before the
    // wave reaches it, and another piece joins a frame later.
    t.stacked(0);
    c->onContact(*t.across("Obstacle", "Wall", 300));
    ASSERT_NE(c->gameObject()->parent(), t.stack);
    t.frames(1);
    t.stacked(0);
    // Each start of the pick-up animation from here on, per piece.
    auto* animA = a->gameObject()->getComponent<engine::Animator>();
    auto* animB = b->gameObject()->getComponent<engine::Animator>();
    auto* animC = c->gameObject()->getComponent<engine::Animator>();
    struct Seen {
        engine::Animator* animator;
        std::string state;
        float time = 0;
        int starts = 0;
    };
    std::vector<Seen> seen{{animA, animA->currentStateName()}, {animB, animB->currentStateName()}, {animC, animC->currentStateName()}};
    for (Seen& s : seen) s.time = s.animator->currentStateNormalizedTime();
    for (int f = 0; f < 30; ++f) {
        t.frames(1);
        for (Seen& s : seen) {
            const std::string& now = s.animator->currentStateName();
            const float time = s.animator->currentStateNormalizedTime();
            if (now == "CollectObjectAnimation" && (s.state != now || time <= s.time + 1e-6f)) ++s.starts;
            s.state = now;
            s.time = time;
        }
    }
    EXPECT_EQ(seen[0].starts, 2) << "both waves reach the first piece";
    EXPECT_EQ(seen[1].starts, 2) << "both waves reach the second piece";
    EXPECT_EQ(seen[2].starts, 1) << "only the wave that began before the knock-off reaches the flying piece";
}

TEST(Stack, AFabricThatMeetsAJudgeGlidesOnInsteadOfDressingHer) {
    RunnerFixture t;
    game::GirlController* girl = t.judge(-1.45f, 40);
    t.start();
    for (int stage : {0, 1}) {
        CollectibleBehaviour* item = t.stacked(stage);
        item->onContact(*girl->gameObject());
        EXPECT_EQ(item->target.get(), item->gameObject());
        EXPECT_FALSE(item->isFinished);
        const float z = local(item).z;
        t.frames(1);
        EXPECT_NEAR(local(item).z, z + item->joinFactor * (20.0f / 60), 1e-3f) << stage;
    }
    EXPECT_FALSE(girl->clotheChanged);
    EXPECT_TRUE(girl->gameObject()->getComponent<engine::Collider>()->enabled());
}
