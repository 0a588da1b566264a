#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/platform/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinAnimationManager.h"
#include "game/foundation/DispatcherHelper.h"

namespace {

struct CoinRun {
    TempDataDir data;
    engine::World world;
    CoinRun() {
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world.scenes.loadScene("MainScene"));
        world.frame(1.0f / 60.0f);
        // The flights draw their spread from the game's randomness: the same draws whatever the
        // scene drew while it came up.
        engine::Random::seed(1);
    }
    ~CoinRun() { world.applicationQuit(); }
    game::CoinAnimationManager& coins() { return *game::CoinAnimationManager::Instance(); }
    game::GameManager& game() { return *game::GameManager::Instance(); }
    std::string counter() { return coins().coinsText->text; }
    // Runs `n` frames and answers each new value the counter showed.
    // Short frames, so coins landing close together are seen one by one.
    std::vector<std::string> watch(int n) {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            world.frame(1.0f / 240.0f);
            if (shown.empty() || shown.back() != counter()) shown.push_back(counter());
        }
        return shown;
    }
    engine::RectTransform* from() { return world.find("CoinAnimationManager/ExtraWordsMarker")->getComponent<engine::RectTransform>(); }
    int flying() {
        int n = 0;
        engine::GameObject* container = world.find("CoinAnimationManager/AnimationContainer");
        for (int i = 0; i < container->childCount(); ++i) n += container->child(i)->activeSelf();
        return n;
    }
};

}  // namespace

TEST(CoinAnimation, TheCounterCountsUpAsEachCoinLandsAndEndsOnTheTotal) {
    CoinRun run;
    EXPECT_EQ(run.counter(), "100");  // the new player's coins, from the start
    int landed = 0;
    engine::Random::seed(7);  // the flights' random spread, fixed
    run.game().NumCoins = 125;
    run.coins().AnimateCoins(100, 125, run.from(), 100, 0, [&] { ++landed; });
    EXPECT_EQ(run.coins().numCoinsAnimating, 3);
    run.world.frame(1.0f / 60.0f);
    EXPECT_EQ(run.flying(), 3);
    EXPECT_EQ(run.watch(360), (std::vector<std::string>{"100", "110", "120", "125"}));
    EXPECT_EQ(landed, 3);  // the task runs once per landing
    EXPECT_EQ(run.coins().numCoinsAnimating, 0);
    EXPECT_EQ(run.flying(), 0);  // every coin went back to its pool

    // A second flight reuses the pooled coins; equal amounts start none.
    run.coins().AnimateCoins(125, 125, run.from(), 0, 0, nullptr);
    EXPECT_EQ(run.coins().numCoinsAnimating, 0);
    const int pooled = run.world.find("CoinAnimationManager/pool_container") ? 1 : 0;
    EXPECT_EQ(pooled, 1);
}

TEST(CoinAnimation, OverlappingFlightsShareTheCountAndNeverPassTheRealTotal) {
    CoinRun run;
    // Coins added through the game manager's animated path: the counter lags, then catches up.
    run.game().AddCoinsAnimate(20, run.from()->gameObject(), 0);
    EXPECT_EQ(run.game().NumCoins, 120);
    run.watch(40);
    run.game().AddCoinsAnimate(30, run.from()->gameObject(), 0.1f);
    EXPECT_EQ(run.coins().numCoinsAnimating, 5);
    std::vector<std::string> shown = run.watch(480);
    // Landings may share a frame (where the coins fly depends on the game's random draws), so the
    // counter shows the tens it passes in rising order, from where it was to the real total.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "100");
    EXPECT_EQ(shown.back(), "150");
    for (size_t i = 0; i < shown.size(); ++i) {
        const int value = std::stoi(shown[i]);
        EXPECT_EQ(value % 10, 0) << shown[i];
        EXPECT_LE(value, 150) << shown[i];
        if (i > 0) EXPECT_GT(value, std::stoi(shown[i - 1])) << shown[i];
    }
    EXPECT_GE(shown.size(), 4u);  // it counts up, not jumps

    // Coins spent while coins fly: the counter shows the real total, never the running value.
    run.game().NumCoins = 50 + 40;
    run.coins().AnimateCoins(150, 190, run.from(), 0, 0, nullptr);
    run.game().AddCoins(-80, "test");  // leaves 10; the counter is set at once
    shown = run.watch(480);
    for (const std::string& s : shown) EXPECT_LE(std::stoi(s), 10) << s;
    EXPECT_EQ(run.counter(), "10");
}
