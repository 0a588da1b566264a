#include <gtest/gtest.h>

#include "runner/RunnerFixture.h"

using namespace runnertest;
using game::CollectibleBehaviour;
using game::GirlController;

namespace {
const char* kCompleted = game::GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED;
const char* kReached = game::GameConstants::LEVEL_EVENTS::REACHED_FINISH;

// A finish with `judges` judges in pairs either side of the middle, 3 units apart from `from` (far
// from the stack unless the runner is to run to them).
struct Finish : RunnerFixture {
    std::vector<GirlController*> girls;
    GameObject* line = nullptr;
    explicit Finish(int judges = 14, float from = 500) {
        for (int k = 0; k < judges; ++k) girls.push_back(judge(k % 2 ? 1.45f : -1.45f, from + 3.0f * (k / 2)));
        start();
        line = across("FinishLine", "FinishLine", 300);  // contacts given by hand unless the runner runs
    }
    // A dress in the stack, counted as the clothing gates count it.
    CollectibleBehaviour* dress(int stage = 2) {
        CollectibleBehaviour* item = stacked(stage);
        item->isDrees = true;
        runner->dresscount += 1;
        return item;
    }
    // Hands `item` to judge `k` as a touch would, and lets the hand-over finish.
    void handOver(CollectibleBehaviour* item, int k) {
        item->onContact(*girls[static_cast<size_t>(k)]->gameObject());
        frames(10);
    }
    std::string state(int k) {
        return girls[static_cast<size_t>(k)]->gameObject()->getComponent<engine::Animator>()->currentStateName();
    }
};
}  // namespace

TEST(Finish, EveryPieceCrossingReportsItButTheCrossingRunsOnce) {
    Finish t;
    LogCapture log;
    EventLog events({kReached});
    CollectibleBehaviour* fabric = t.stacked(0);
    CollectibleBehaviour* dress = t.dress();
    t.headItem->onContact(*t.line);
    fabric->onContact(*t.line);
    dress->onContact(*t.line);
    EXPECT_EQ(events.count(kReached), 3);
    EXPECT_EQ(log.count("FinishLine"), 3);
    EXPECT_EQ(log.count("FinishLine1"), 1);
    EXPECT_EQ(fabric->gameObject()->getComponent<engine::Animator>()->currentStateName(), "DestroyCollectedAnimation");
    EXPECT_NE(dress->gameObject()->getComponent<engine::Animator>()->currentStateName(), "DestroyCollectedAnimation");
    // The bookkeeping takes the whole stack at every report: three times the head and two pieces.
    EXPECT_EQ(t.finish->collectibles.size(), 9u);
    EXPECT_EQ(t.finish->girlControllers.size(), 14u);
    EXPECT_EQ(t.finish->girlControllers[3].get(), t.girls[3]);
}

TEST(Finish, AStackWithoutDressesEndsAtOnceAsASoftFail) {
    Finish t;
    EventLog events({kCompleted});
    t.stacked(0);
    t.stacked(1);
    t.runner->StartGame();
    t.headItem->onContact(*t.line);
    t.frames(1);
    EXPECT_TRUE(t.runner->isFinishing);
    EXPECT_TRUE(t.runner->Finish);
    EXPECT_TRUE(t.runner->softFail);
    EXPECT_FLOAT_EQ(t.runner->forwardSpeed, 0);
    EXPECT_EQ(t.sounds.count("stop bkg-music"), 1);
    EXPECT_EQ(t.sounds.count("play success"), 0);
    t.frames(88);
    EXPECT_EQ(events.count(kCompleted), 0);
    t.frames(2);
    EXPECT_EQ(events.count(kCompleted), 1);  // 1.5 s after the finish began
    for (size_t k = 0; k < t.girls.size(); ++k) EXPECT_EQ(t.state(static_cast<int>(k)), "Idle") << k;
}

TEST(Finish, AJudgePutsOnTheDressOfTheItemsStageAndPattern) {
    Finish t;
    CollectibleBehaviour* gown = t.dress(3);
    gown->patternName = "Stripes";
    t.frames(1);
    engine::Ref<CollectibleBehaviour> item(gown);
    GirlController* girl = t.girls[0];
    gown->onContact(*girl->gameObject());
    EXPECT_TRUE(gown->isFinished);
    EXPECT_EQ(gown->target.get(), girl->gameObject());
    auto* shape = girl->gameObject()->getComponent<engine::Collider>();
    EXPECT_TRUE(!shape || !shape->enabled());  // her contact shape is gone: no second dress for her
    // Another dress touching her in the same step does not go to her.
    CollectibleBehaviour* other = t.dress(2);
    other->onContact(*girl->gameObject());
    EXPECT_FALSE(other->isFinished);

    t.frames(10);
    EXPECT_FALSE(item);  // handed over and gone
    EXPECT_TRUE(girl->clotheChanged);
    EXPECT_EQ(girl->dressIndex, 3);
    EXPECT_FALSE(girl->bikinies->activeSelf());
    auto* gownMesh = girl->dressMeshes[1].get();
    EXPECT_TRUE(gownMesh->gameObject()->activeSelf());
    EXPECT_FALSE(girl->dressMeshes[0]->gameObject()->activeSelf());
    EXPECT_EQ(gownMesh->sharedMaterial(), t.stripes);
    EXPECT_GT(girl->transform().forward().z, 0.99f);  // facing the world's forward axis, the walk's sway aside
    EXPECT_FLOAT_EQ(girl->forwardSpeed, girl->speed);
    EXPECT_EQ(t.state(0), "CatWalk");
    EXPECT_EQ(t.runner->GirlCount, 1);
    EXPECT_EQ(t.runner->dresscount, 1);  // the other dress is still to be handed over
    const float z = girl->transform().position().z;
    t.frames(60);
    EXPECT_NEAR(girl->transform().position().z, z + girl->speed, 0.05f);
}

TEST(Finish, ElevenDressedJudgesAreASoftFailTwelveASuccess) {
    struct Case {
        int dresses;
        bool success;
    } cases[] = {{11, false}, {12, true}};
    for (const Case& c : cases) {
        Finish t;
        EventLog events({kCompleted});
        std::vector<CollectibleBehaviour*> items;
        for (int i = 0; i < 14; ++i) items.push_back(t.dress());
        t.runner->StartGame();
        t.headItem->onContact(*t.line);
        t.frames(1);
        EXPECT_FALSE(t.runner->isFinishing) << c.dresses;  // dresses are still on their way
        for (int i = 0; i < c.dresses; ++i) t.handOver(items[static_cast<size_t>(i)], i);
        if (c.success) {
            // The twelfth judge settles it, although two dresses are left in the stack.
            EXPECT_TRUE(t.runner->isFinishing);
            EXPECT_FALSE(t.runner->softFail);
            EXPECT_EQ(t.sounds.count("play success"), 1);
            t.frames(60);
            EXPECT_EQ(t.state(0), "CatWalk");
            EXPECT_GT(t.girls[0]->forwardSpeed, 0);
        } else {
            EXPECT_FALSE(t.runner->isFinishing);
            // The last two dresses miss every judge: the finish goes on once the stack is past them.
            for (int i = c.dresses; i < 14; ++i) items[static_cast<size_t>(i)]->transform().setPosition({0, 0, 600});
            t.frames(1);
            EXPECT_TRUE(t.runner->isFinishing);
            EXPECT_TRUE(t.runner->softFail);
            EXPECT_EQ(t.sounds.count("play success"), 0);
            t.frames(2);
            for (int k = 0; k < 14; ++k) {
                if (k < c.dresses) {
                    EXPECT_EQ(t.state(k), "Rejected") << k;
                    EXPECT_FLOAT_EQ(t.girls[static_cast<size_t>(k)]->forwardSpeed, 0) << k;
                } else {
                    EXPECT_EQ(t.state(k), "Idle") << k;  // an undressed judge stays as she is
                }
            }
        }
        EXPECT_TRUE(t.until([&] { return events.count(kCompleted) == 1; }, 2)) << c.dresses;
        EXPECT_EQ(t.runner->GirlCount, c.dresses);
    }
}

TEST(Finish, AKnockedOffDressDoesNotHoldTheFinishForEver) {
    Finish t;
    EventLog events({kCompleted});
    CollectibleBehaviour* lost = t.dress();
    t.dress();
    lost->onContact(*t.across("Obstacle", "Wall", 400));
    t.frames(1);
    GameObject* shadow = lost->gameObject()->find("Dress/Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->activeSelf());  // it does not fly up with the dress
    t.frames(69);
    ASSERT_EQ(t.runner->dresscount, 2);  // the lost dress stays counted
    t.runner->StartGame();
    t.headItem->onContact(*t.line);
    t.frames(1);
    EXPECT_FALSE(t.runner->isFinishing);  // one real dress is still on its way
    t.handOver(static_cast<CollectibleBehaviour*>(t.stack->child(1)->getComponent<CollectibleBehaviour>()), 0);
    EXPECT_EQ(t.runner->dresscount, 1);
    EXPECT_TRUE(t.runner->isFinishing);  // nothing left that could dress anyone
    EXPECT_TRUE(t.runner->softFail);
    EXPECT_TRUE(t.until([&] { return events.count(kCompleted) == 1; }, 2));
}

TEST(Finish, ARunThatCollectedNothingCrossesAndEndsAsASoftFail) {
    Finish t(14, 14);
    EventLog events({kCompleted});
    // The real line on the runner's way: the head itself crosses it.
    t.line->transform().setPosition({0, 0, 8});
    t.runner->StartGame();
    ASSERT_TRUE(t.until([&] { return events.count(kCompleted) == 1; }, 5));
    EXPECT_TRUE(t.runner->finishTrigger);
    EXPECT_TRUE(t.runner->softFail);
    EXPECT_EQ(t.runner->GirlCount, 0);
}

TEST(Finish, ARunnerWithDressesRunsThroughTheJudgesAndEnds) {
    // Everything through contacts: the stack runs over the line, dresses fly to the judges, the
    // runner stops once the twelfth is dressed and the level completes.
    Finish t(14, 60);
    EventLog events({kCompleted});
    for (int i = 0; i < 13; ++i) t.dress(2 + i % 2);
    t.line->transform().setPosition({0, 0, 50});
    t.runner->StartGame();
    ASSERT_TRUE(t.until([&] { return events.count(kCompleted) == 1; }, 20));
    EXPECT_EQ(t.runner->GirlCount, 12);
    EXPECT_FALSE(t.runner->softFail);
    EXPECT_EQ(t.sounds.count("play success"), 1);
}

TEST(Finish, TheLastDressInFlightStillDecidesASuccess) {
    // Twelve dresses: eleven handed over, the twelfth flying to her judge while nothing of the stack
    // is left before the judges. The finish waits for her, so the level is a success.
    Finish t;
    EventLog events({kCompleted});
    std::vector<CollectibleBehaviour*> items;
    for (int i = 0; i < 12; ++i) items.push_back(t.dress());
    t.runner->StartGame();
    t.headItem->onContact(*t.line);
    for (int i = 0; i < 11; ++i) t.handOver(items[static_cast<size_t>(i)], i);
    ASSERT_FALSE(t.runner->isFinishing);
    items[11]->onContact(*t.girls[11]->gameObject());
    ASSERT_TRUE(items[11]->isFinished);
    t.frames(1);
    EXPECT_FALSE(t.runner->isFinishing) << "started with " << t.runner->GirlCount << " judges dressed";
    ASSERT_TRUE(t.until([&] { return t.runner->isFinishing; }, 1));
    EXPECT_EQ(t.runner->GirlCount, 12);
    EXPECT_FALSE(t.runner->softFail);
    EXPECT_EQ(t.sounds.count("play success"), 1);
    EXPECT_TRUE(t.until([&] { return events.count(kCompleted) == 1; }, 2));
}

TEST(Finish, WithoutTheRunnersLinkToTheJudgesTheFinishWaitsForEveryDress) {
    Finish t;
    EventLog events({kCompleted});
    t.runner->finishController = nullptr;
    CollectibleBehaviour* first = t.dress();
    CollectibleBehaviour* second = t.dress();
    t.runner->StartGame();
    t.headItem->onContact(*t.line);
    // Even with the whole stack past the judges' places, two dresses are still to be handed out.
    for (CollectibleBehaviour* item : {first, second}) item->transform().setPosition({0, 0, 600});
    t.frames(5);
    EXPECT_FALSE(t.runner->isFinishing);
    t.handOver(first, 0);
    EXPECT_FALSE(t.runner->isFinishing);
    t.handOver(second, 1);
    EXPECT_TRUE(t.runner->isFinishing);
    EXPECT_TRUE(t.runner->softFail);
    EXPECT_EQ(t.runner->GirlCount, 2);
    EXPECT_TRUE(t.until([&] { return events.count(kCompleted) == 1; }, 2));
}
