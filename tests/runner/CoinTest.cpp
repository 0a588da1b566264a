/*
 * Puts coins into a small world, touches them by calling onContact directly, and checks the
 * reported value, the flight, the removal and the burst. A touch goes from the partner's layer
 * through the coin's two masks to an event on the bus, and the world's listener appends the value
 * to `reported`. A frame is 1/60 s, so the 0.4 s flight of a CoinWorld coin takes about 24 frames.
 * Burst copies come from a pool looked up by their template and hang under the target while they
 * play.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/pooling/EffectPools.h"
#include "game/runner/Coin3D.h"
#include "core/TempDataDir.h"
#include "support/LogCapture.h"
#include "support/MainSceneRun.h"
#include "support/TestWorld.h"

namespace {

constexpr int kPlayer = 10, kEnemy = 11;

// A coin at the origin flying to a target, its burst template, and the values reported.
struct CoinWorld : TestWorld {
    std::vector<int> reported;
    // Its address identifies the listener on the bus; the value itself is not read.
    int owner = 0;
    engine::GameObject* target;
    engine::GameObject* burst;

    explicit CoinWorld(bool bus = true) {
        if (bus) {
            make("EventManager")->addComponent<game::EventManager>();
            game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::COLLECTIBLE_EARNED,
                                               game::EventListener(&owner, "coins", [this](game::EventParam& p) {
                                                   reported.push_back(p.paramInt);
                                               }));
        }
        target = make("Target");
        target->transform().setPosition({0, 3, 2});
        // The template stays inactive, so an active burst in the scene is a copy made for a coin
        // that landed.
        burst = make("Burst");
        burst->setActive(false);
    }
    game::Coin3D* coin(int value = 2) {
        engine::GameObject* g = make("Coin");
        g->addComponent<engine::BoxCollider>();
        auto* c = g->addComponent<game::Coin3D>();
        c->coinValue = value;
        // The masks hold one bit per layer: layer 10 gives 1 << 10 = 1024. A partner matches when
        // the bit of its own layer is set.
        c->playerCollisionMask = 1 << kPlayer;
        c->enemyCollisionMask = 1 << kEnemy;
        c->targetObject = target;
        c->endParticle = burst;
        c->duration = 0.4f;
        return c;
    }
    engine::GameObject* partner(int layer) {
        engine::GameObject* g = make("Partner");
        g->setLayer(layer);
        return g;
    }
    int bursts() const {
        int n = 0;
        // Looks at the target's direct children and skips inactive ones, so a copy that has
        // finished and gone back to its pool is not counted.
        for (int i = 0; i < target->childCount(); ++i) n += target->child(i)->name == "Burst" && target->child(i)->activeSelf();
        return n;
    }
};

}  // namespace

TEST(Coin3D, TheMasksDecideWhatATouchDoes) {
    struct Case {
        int layer;
        std::vector<int> reported;
        bool goneAtOnce;
        bool flies;
    } cases[] = {
        {kPlayer, {2}, false, true},
        {kEnemy, {2}, true, false},
        {0, {}, false, false},
    };
    for (const Case& c : cases) {
        CoinWorld w;
        game::Coin3D* coin = w.coin();
        // The reference turns empty when the object is destroyed, so it can still be asked after
        // the coin is gone, when the raw pointer must not be used.
        engine::Ref<engine::GameObject> object(coin->gameObject());
        EXPECT_TRUE(coin->getComponent<engine::BoxCollider>()->isTrigger) << "a trigger once enabled";
        w.frames(1);
        coin->onContact(*w.partner(c.layer));
        // One frame is enough for the enemy's touch to remove the coin, while a coin flying for
        // the player still has most of its 24 frames ahead.
        w.frames(1);
        EXPECT_EQ(w.reported, c.reported) << "layer " << c.layer;
        EXPECT_EQ(!object, c.goneAtOnce) << "layer " << c.layer;
        w.frames(30);
        // By now 31 frames have passed since the touch, more than the flight needs. A coin on
        // layer 0 matched neither mask and must still be there.
        EXPECT_EQ(!object, c.goneAtOnce || c.flies) << "removed `duration` after the touch, layer " << c.layer;
        EXPECT_EQ(w.bursts(), c.flies ? 1 : 0) << "layer " << c.layer;
    }
}

TEST(Coin3D, ALayerInBothMasksReportsTwiceAndGoesAtOnce) {
    CoinWorld w;
    game::Coin3D* coin = w.coin(5);
    // Layer 10 is now in both masks. They are checked independently, so the value 5 is reported by
    // each, and the enemy's immediate removal wins over the flight.
    coin->enemyCollisionMask |= 1 << kPlayer;
    engine::Ref<engine::GameObject> object(coin->gameObject());
    w.frames(1);
    coin->onContact(*w.partner(kPlayer));
    w.frames(1);
    EXPECT_EQ(w.reported, (std::vector<int>{5, 5}));
    EXPECT_FALSE(object);
}

TEST(Coin3D, ShrinksOnItsWayToTheTargetAndIsCollectedOnce) {
    CoinWorld w;
    game::Coin3D* coin = w.coin();
    engine::GameObject* g = coin->gameObject();
    w.frames(1);
    coin->onContact(*w.partner(kPlayer));
    // The collider goes off within the touch itself, so physics cannot report the same coin again
    // while it flies.
    EXPECT_FALSE(coin->getComponent<engine::BoxCollider>()->enabled());
    w.frames(12);
    // 12 frames are 0.2 s, half of the flight: the coin must be clearly smaller and on its way up
    // to the target at height 3.
    EXPECT_LT(g->transform().localScale().x, 0.6f);
    EXPECT_GT(g->transform().position().y, 0.5f);
    w.frames(12);
    EXPECT_EQ(w.reported.size(), 1u);
}

// Reporting and flying do not depend on each other: with nobody to take the value, the coin must
// still land, burst and be removed without an error about it.
TEST(Coin3D, WithoutABusTheCoinStillFliesAndGoes) {
    CoinWorld w(false);
    LogCapture log;
    game::Coin3D* coin = w.coin();
    engine::Ref<engine::GameObject> object(coin->gameObject());
    w.frames(1);
    coin->onContact(*w.partner(kPlayer));
    w.frames(30);
    EXPECT_FALSE(object);
    EXPECT_EQ(w.bursts(), 1);
    EXPECT_FALSE(log.contains("EventManger")) << "no error for the missing bus";
}

TEST(Coin3D, BurstsReuseTheirCopies) {
    CoinWorld w;
    for (int round = 0; round < 3; ++round) {
        game::Coin3D* coin = w.coin();
        w.frames(1);
        coin->onContact(*w.partner(kPlayer));
        // The wait has to outlast both flight and burst. With a shorter one the next coin would
        // find the copy still in use and the pool would grow to two.
        w.frames(30 + 70);  // fly, then the burst's lifetime
    }
    game::ObjectPool& pool = game::EffectPools::instance().poolOf(*w.burst);
    // Three coins landed one after another, yet one copy was made, and it is waiting for the next.
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.waiting(), 1);
}

TEST(Coin3D, ALevelsBurstsAreMadeWithTheLevelSoTakingEveryCoinAtOnceMakesNone) {
    TempDataDir data;
    MainSceneRun run;
    run.frames(12 + 30);
    engine::GameObject* level = run.level();
    ASSERT_NE(level, nullptr);
    std::vector<game::Coin3D*> coins = level->getComponentsInChildren<game::Coin3D>(true);
    ASSERT_GT(coins.size(), 2u);
    engine::GameObject* burst = coins[0]->endParticle.get();
    ASSERT_NE(burst, nullptr);
    game::ObjectPool& pool = game::EffectPools::instance().poolOf(*burst);
    const int made = pool.size();
    EXPECT_GE(made, static_cast<int>(coins.size()));
    engine::GameObject* hand = run.world.createObject("Hand");
    // Puts the hand on a layer the coins accept from the player, taken from the level's own mask.
    // With several bits set, the highest layer is the one that stays.
    for (int layer = 0; layer < 32; ++layer)
        if (coins[0]->playerCollisionMask & (1 << layer)) hand->setLayer(layer);
    for (game::Coin3D* coin : coins) coin->onContact(*hand);
    run.frames(30);  // every coin has landed and left its burst
    // Copies in use are those made minus those waiting. One per coin is playing, and the unchanged
    // total shows that none had to be created during play.
    EXPECT_EQ(pool.size() - pool.waiting(), static_cast<int>(coins.size()));
    EXPECT_EQ(pool.size(), made);
}

TEST(Coin3D, ACoinWithoutATargetIsOneErrorAndStillShrinks) {
    CoinWorld w;
    LogCapture log;
    auto scene = std::make_unique<engine::Scene>("Level");
    for (auto& root : engine::ContentLoader::buildObjects(engine::Json::parse(R"({"objects": [{"name": "Coins", "children": [
        {"name": "Coin07", "components": [{"type": "BoxCollider"}, {"type": "Coin3D", "playerCollisionMask": 1024}]}]}]})"),
                                                          "level.json"))
        scene->adopt(std::move(root));
    engine::GameObject* coins = w.world.scenes.addScene(std::move(scene), false).root(0);
    EXPECT_TRUE(log.has("[Content] level.json: object \"Coins/Coin07\": component Coin3D: field \"targetObject\": "
                        "a coin needs a target to fly to; it shrinks where it stands"));
    // The mask 1024 in the content is layer 10, the layer of kPlayer. No coinValue is given, so
    // the default of 1 is what gets reported below.
    auto* coin = coins->child(0)->getComponent<game::Coin3D>();
    w.frames(1);
    coin->onContact(*w.partner(kPlayer));
    w.frames(12);
    EXPECT_LT(coins->child(0)->transform().localScale().x, 1.0f);
    EXPECT_EQ(w.reported, (std::vector<int>{1}));
}
