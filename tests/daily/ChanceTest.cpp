#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "game/daily/SpinnerPopup.h"
#include "game/economy/AwardItem.h"
#include "game/foundation/EventManager.h"
#include "support/TestWorld.h"

namespace {

// Pearson's statistic of counts against expected shares; with the bounds below a fair draw fails
// about once in a thousand seeds, and the seeds are fixed, so a pass stays a pass.
double chiSquare(const std::map<std::string, int>& counts, const std::map<std::string, double>& shares, int n) {
    double x = 0;
    for (const auto& [kind, share] : shares) {
        const double expected = share * n;
        const auto it = counts.find(kind);
        const double seen = it == counts.end() ? 0 : it->second;
        x += (seen - expected) * (seen - expected) / expected;
    }
    return x;
}

// The wheel popup with its eight tiles, as content makes it (no wheel: the prize is read at once).
struct WheelPopup {
    TestWorld t;
    game::SpinnerPopup* popup;
    WheelPopup() {
        t.make("EventManager")->addComponent<game::EventManager>();
        engine::GameObject* g = t.make("dailySpin");
        for (int i = 0; i < 8; ++i) t.make("Tile" + std::to_string(i), g)->addComponent<game::AwardItem>();
        popup = g->addComponent<game::SpinnerPopup>();
    }
    // One showing and its free spin: the prize under the pointer.
    std::string showAndSpin() {
        popup->OnShowing(std::nullopt);
        popup->onSpinClicked();
        const game::AwardModel& m = popup->awardItems.at(0)->model;
        return m.type + (m.type == "coin" ? std::to_string(m.amount) : "");
    }
};

struct ClockAt {
    explicit ClockAt(const std::string& iso) { EXPECT_TRUE(engine::Clock::startAt(iso)); }
    ~ClockAt() { engine::Clock::useSystemClock(); }
};

}  // namespace

TEST(SpinChance, EachPrizeComesUpAtItsShareOverManySeededShowings) {
    const std::map<std::string, double> shares = {
        {"coin10", 1.0 / 8}, {"coin25", 1.0 / 8}, {"letter", 2.0 / 8}, {"shuffle", 2.0 / 8}, {"tile", 2.0 / 8}};
    // Runs of different seeds on one moment, and one seed over many moments.
    struct Case {
        const char* what;
        bool newSeedEachShowing;
    } cases[] = {{"a new run seed for every showing", true}, {"one seed, a showing every 7 s", false}};
    for (const Case& c : cases) {
        WheelPopup w;
        const int n = 8000;
        std::map<std::string, int> counts;
        engine::Random::seed(99);
        for (int i = 0; i < n; ++i) {
            if (c.newSeedEachShowing) engine::Random::seed(1000 + static_cast<uint64_t>(i));
            ClockAt at(c.newSeedEachShowing ? std::string("2026-12-23T10:00:00Z")
                                             : "2026-12-" + std::to_string(10 + i / 3000) + "T" + std::to_string(10 + i / 500 % 6) + ":" +
                                                   std::to_string(10 + i % 50) + ":" + std::to_string(10 + i * 7 % 50) + "Z");
            ++counts[w.showAndSpin()];
        }
        ASSERT_EQ(counts.size(), shares.size()) << c.what;
        EXPECT_LT(chiSquare(counts, shares, n), 18.47) << c.what;  // 4 degrees of freedom, 0.1 %
    }
}

// The shared stream seeded alike (a fixed --seed) still gives other prizes on other days: the
// wheel's own generator is made from the moment of its showing.
TEST(SpinChance, SpinsOnDifferentDaysAreNotForcedEqual) {
    std::set<std::string> firstPrizes;
    std::set<std::vector<std::string>> sequences;
    for (const char* day : {"2026-12-20T09:00:00Z", "2026-12-21T09:00:00Z", "2026-12-22T09:00:00Z", "2026-12-23T09:00:00Z",
                            "2026-12-24T09:00:00Z", "2027-01-05T09:00:00Z"}) {
        WheelPopup w;
        engine::Random::seed(1);
        ClockAt at(day);
        std::vector<std::string> prizes;
        for (int i = 0; i < 4; ++i) prizes.push_back(w.showAndSpin());
        firstPrizes.insert(prizes[0]);
        sequences.insert(prizes);
    }
    EXPECT_GT(firstPrizes.size(), 1u) << "every day's first spin paid the same";
    EXPECT_EQ(sequences.size(), 6u) << "two days repeated the same spins";
}
