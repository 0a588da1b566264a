/*
 * Runs the daily spin and daily gift managers inside the game core, on a temporary save folder and
 * with the wall clock set to a chosen UTC moment. A test writes the save and sets the clock first,
 * then builds a DailyWorld, because the managers compare the stored stamp with the current day as
 * they start. Popups are replaced by ones that record what they were opened with, and results are
 * read from the coin total, those records, the log and the save file on disk.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "engine/platform/Clock.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Random.h"
#include "game/daily/DailyGiftManager.h"
#include "game/daily/DailySpinManager.h"
#include "game/foundation/GameConstants.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "support/Files.h"
#include "support/LogCapture.h"

namespace {

// Creates the folders on the way and replaces an existing file. The stream closes at the end of
// the statement, so a world built next reads the whole text.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// Reads the record from disk, not from the managers, so it proves that a save has really happened.
// A file that does not parse fails the calling test.
engine::Json savedRecord(const std::string& dataDir, const std::string& id) {
    engine::Json doc;
    EXPECT_TRUE(engine::json::parse(readFile(dataDir + "/save.json"), doc));
    return engine::json::getObject(doc, id);
}

// The wall clock starts at `iso` for the life of the guard.
struct ClockAt {
    // A moment the clock cannot read fails the test here, which keeps the date checks from running
    // on the real time unnoticed.
    explicit ClockAt(const std::string& iso) { EXPECT_TRUE(engine::Clock::startAt(iso)); }
    // Goes back to the system clock, not to the time of an outer guard, so these guards are used
    // one after another and not nested.
    ~ClockAt() { engine::Clock::useSystemClock(); }
};

// A popup that keeps what it was opened with.
struct RecordingPopup : game::Popup {
    // Not owned: the list belongs to DailyWorld::logs and must be set before the popup is shown,
    // as OnShowing writes through it.
    std::vector<std::optional<game::PopupData>>* log = nullptr;
    std::string id;
    // Adds one entry for each showing; an empty optional stands for a popup opened without data.
    void OnShowing(const std::optional<game::PopupData>& data) override { log->push_back(data); }
};

// The game core with both daily managers and the popups they open, on a data folder that may hold
// an earlier run's save.
struct DailyWorld {
    std::vector<std::pair<std::string, size_t>> shown;  // popup id, size of its data
    std::vector<game::AwardModel> awardsShown;
    CoreWorld core;
    game::DailySpinManager* spin = nullptr;
    game::DailyGiftManager* gift = nullptr;
    // Each list has its own allocation, so the pointers held by the popups stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<std::vector<std::optional<game::PopupData>>>> logs;

    explicit DailyWorld(const std::string& dataDir) : core(options(dataDir)) {
        engine::GameObject* root = core.t.make("Popups");
        // The root stays off until the popups have their ids and lists and the manager has its
        // container, so nothing wakes half set up.
        root->setActive(false);
        for (const char* id : {"daily_gift", "dailySpin", "award"}) {
            auto* p = core.t.make(id, root)->addComponent<RecordingPopup>();
            logs.push_back(std::make_unique<std::vector<std::optional<game::PopupData>>>());
            p->log = logs.back().get();
            p->id = id;
        }
        root->addComponent<game::PopupManager>()->popupContainer = root;
        root->setActive(true);
        // Made after the popup manager, through which both daily managers open their popups.
        spin = core.t.make("DailySpinManager")->addComponent<game::DailySpinManager>();
        engine::GameObject* g = core.t.make("DailyGiftManager");
        // Kept off until the gift list is filled, so the manager's creation step finds it set.
        g->setActive(false);
        gift = g->addComponent<game::DailyGiftManager>();
        // With a single entry the random draw has one outcome, so tests can count on 100 coins: a
        // save with 40 becomes 140.
        gift->giftInfos = {{"coin", 100, nullptr}};
        g->setActive(true);
    }
    static CoreOptions options(const std::string& dataDir) {
        CoreOptions o;
        o.dataDir = dataDir;
        o.coinCounter = true;
        return o;
    }
    // Popups opened so far, in opening order (a closed popup is not reopened by these tests).
    void collect() {
        // Both lists are rebuilt from the popups active now, so a popup closed since the last call
        // drops out.
        shown.clear();
        awardsShown.clear();
        for (auto& ref : game::PopupManager::Instance()->activePopups)
            if (auto* p = dynamic_cast<RecordingPopup*>(ref.get())) {
                // The size is that of the latest showing. Zero covers three cases: never shown,
                // shown without data, and shown with an empty list.
                shown.emplace_back(p->id, p->log->empty() || !p->log->back() ? 0 : p->log->back()->size());
                if (p->id == "award")
                    for (auto& d : *p->log)
                        if (d && !d->empty()) awardsShown.push_back(std::any_cast<game::AwardModel>((*d)[0]));
            }
    }
    bool opened(const std::string& id) {
        collect();
        for (auto& s : shown)
            if (s.first == id) return true;
        return false;
    }
};

// The stamps are pasted in as raw JSON, so a caller brings its own quotes and can also pass null
// or an object. The 40 coins are the starting sum for the totals the tests expect.
std::string saveWith(const std::string& spinStamp, const std::string& giftStamp) {
    return R"({"game_manager":{"last_level_completed":0,"num_coins":40,"num_levels_till_next_ad":2,"user_rated":false},)"
           R"("daily_spin_manager":{"timestamp":)" + spinStamp + R"(},"daily_gift_manager":{"timestamp":)" + giftStamp + "}}";
}

}  // namespace

TEST(DailySpinManager, AFirstStartStampsTodaySoTheFirstSpinComesTheNextUtcDay) {
    // The folder outlives both inner scopes: the second world starts from the save the first one
    // wrote.
    TempDataDir data;
    {
        ClockAt clock("2026-12-23T10:00:00Z");
        DailyWorld w(data.path);
        EXPECT_EQ(w.spin->lastAwardTimestamp, "20261223");
        EXPECT_EQ(w.gift->lastGiftTimestamp, "20261223");
        EXPECT_FALSE(w.spin->hasSpin());
        w.core.seconds(1);
        w.collect();
        EXPECT_TRUE(w.shown.empty());
        // No award was given, so nothing has asked for a save yet and the test does it itself.
        w.core.store->Save();
    }
    EXPECT_EQ(savedRecord(data.path, "daily_spin_manager").dump(), R"({"timestamp":"20261223"})");
    EXPECT_EQ(savedRecord(data.path, "daily_gift_manager").dump(), R"({"timestamp":"20261223"})");
    {
        // The stored day is 20261223 and today is 20261224, so both the gift and the spin are due.
        ClockAt clock("2026-12-24T09:00:00Z");
        DailyWorld w(data.path);
        EXPECT_TRUE(w.spin->hasSpin());
        w.core.frames(1);
        // The gift opens at the managers' first frame; the wheel, due 0.3 s later, waits its turn
        // until the gift has closed.
        w.collect();
        ASSERT_EQ(w.shown.size(), 1u);
        EXPECT_EQ(w.shown[0].first, "daily_gift");
        w.core.frames(60);
        w.collect();
        ASSERT_EQ(w.shown.size(), 1u);
        EXPECT_EQ(w.shown[0].first, "daily_gift");
        game::PopupManager::Instance()->CloseActivePopup();
        // No frame runs between the close and this look, so the waiting wheel must open as part of
        // the close itself.
        w.collect();
        ASSERT_EQ(w.shown.size(), 1u);
        EXPECT_EQ(w.shown[0].first, "dailySpin");
    }
}

TEST(DailySpinManager, ACoinPrizeIsPaidSavedAndShownAndUsesUpTheDaysSpin) {
    TempDataDir data;
    // The spin was last used yesterday and the gift today, so only the spin is due.
    writeFile(data.file("save.json"), saveWith(R"("20261222")", R"("20261223")"));
    ClockAt clock("2026-12-23T10:00:00Z");
    DailyWorld w(data.path);
    std::vector<std::string> raised;
    int probe = 0;
    // Listening to both events shows that a prize raises its own and not the other. The name is
    // captured by value, since the loop variable changes, while the list is shared by reference.
    for (const char* name : {game::GameConstants::GameEvents::COINS_BOUGHT, game::GameConstants::GameEvents::POWERUP_BOUGHT})
        game::EventManager::StartListening(name, game::EventListener(&probe, name, [&raised, name](game::EventParam&) { raised.push_back(name); }));
    ASSERT_TRUE(w.spin->hasSpin());

    w.spin->PickAward(game::AwardModel("coin", 25));
    w.collect();
    // The saved 40 coins plus the prize of 25.
    EXPECT_EQ(w.core.manager->NumCoins, 65);
    EXPECT_EQ(raised, std::vector<std::string>{"COINS_BOUGHT"});
    ASSERT_EQ(w.awardsShown.size(), 1u);
    EXPECT_EQ(w.awardsShown[0].type, "coin");
    EXPECT_EQ(w.awardsShown[0].amount, 25);
    EXPECT_FALSE(w.spin->hasSpin());
    // Both the coins and the used-up day are on disk at once.
    EXPECT_EQ(engine::json::getInt(savedRecord(data.path, "game_manager"), "num_coins"), 65);
    EXPECT_EQ(savedRecord(data.path, "daily_spin_manager").dump(), R"({"timestamp":"20261223"})");

    // A power-up prize changes no coins.
    w.spin->PickAward(game::AwardModel("letter", 1));
    EXPECT_EQ(w.core.manager->NumCoins, 65);
    EXPECT_EQ(raised, (std::vector<std::string>{"COINS_BOUGHT", "POWERUP_BOUGHT"}));
}

TEST(DailySpinManager, AnAwardAt2359MakesTheNextSpinDueAtMidnightAndOneAt0001AlmostADayLater) {
    // The rows sit on both sides of midnight because a prize falls due by calendar day, not after
    // 24 hours. An award at 23:59 is followed by the next one a minute later, while one at 00:01
    // has to wait 23 hours and 59 minutes.
    struct Case {
        const char* awardAt;
        const char* checkAt;
        bool due;
    } cases[] = {
        {"2026-12-23T23:59:00Z", "2026-12-23T23:59:59Z", false},
        {"2026-12-23T23:59:00Z", "2026-12-24T00:00:00Z", true},
        {"2026-12-24T00:01:00Z", "2026-12-24T23:59:59Z", false},
        {"2026-12-24T00:01:00Z", "2026-12-25T00:00:00Z", true},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        // Old stamps on both sides, so a false answer below can only come from the award given in
        // this test.
        writeFile(data.file("save.json"), saveWith(R"("20261201")", R"("20261201")"));
        // Held in an optional so the clock can be moved while the world lives on.
        std::optional<ClockAt> clock;
        clock.emplace(c.awardAt);
        DailyWorld w(data.path);
        w.spin->PickAward(game::AwardModel("coin", 10));
        w.gift->PickGift();
        clock.reset();
        // The same managers are asked again without a reload, so the answer has to come from the
        // clock at the time of the call.
        clock.emplace(c.checkAt);
        EXPECT_EQ(w.spin->hasSpin(), c.due) << "award at " << c.awardAt << ", asked at " << c.checkAt;
        EXPECT_EQ(w.gift->CheckTimestamp(), c.due) << "gift at " << c.awardAt << ", asked at " << c.checkAt;
    }
}

TEST(DailyManagers, ADamagedStampCountsAsDueIsNamedOnceInTheLogAndIsRepairedByTheNextAward) {
    // The rows cover text in another format, empty text, two values that are not text and are
    // logged as empty, and eight digits that name a day February does not have.
    struct Case {
        const char* stored;   // JSON value of "timestamp"
        const char* logged;   // the value as the log names it
    } cases[] = {
        {R"("2026-13-45")", "2026-13-45"},
        {R"("")", ""},
        {R"(null)", ""},
        {R"({"day":1})", ""},
        {R"("20260230")", "20260230"},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        writeFile(data.file("save.json"), saveWith(c.stored, c.stored));
        ClockAt clock("2026-12-23T10:00:00Z");
        // Starts before the world, because the managers report a bad stamp while they are being
        // created.
        LogCapture log;
        {
            DailyWorld w(data.path);
            EXPECT_EQ(log.count(std::string("[DailySpinManager] Stored timestamp \"") + c.logged +
                                "\" is not a date; a spin is due and the next award stamps anew"),
                      1)
                << c.stored;
            EXPECT_EQ(log.count(std::string("[DailyGiftManager] Stored timestamp \"") + c.logged +
                                "\" is not a date; a gift is due and the next gift stamps anew"),
                      1)
                << c.stored;
            // Long enough for the wheel's 0.3 s delay to run out while the gift is still open.
            w.core.seconds(0.5);
            EXPECT_TRUE(w.opened("daily_gift")) << c.stored;
            game::PopupManager::Instance()->CloseActivePopup();  // the wheel's turn comes after the gift
            EXPECT_TRUE(w.opened("dailySpin")) << c.stored;
            w.spin->PickAward(game::AwardModel("coin", 10));
            ASSERT_NE(w.gift->PickGift(), nullptr);
            // The saved 40, the spin's 10 and the gift's 100: a damaged stamp costs the player
            // neither prize.
            EXPECT_EQ(w.core.manager->NumCoins, 150) << c.stored;
        }
        // Read after the world has ended; the damaged value has given way to a proper stamp of the
        // day.
        EXPECT_EQ(savedRecord(data.path, "daily_spin_manager").dump(), R"({"timestamp":"20261223"})") << c.stored;
        EXPECT_EQ(savedRecord(data.path, "daily_gift_manager").dump(), R"({"timestamp":"20261223"})") << c.stored;
    }
}

TEST(DailyGiftManager, ACoinGiftIsSavedAtOnceWithoutTouchingTheCounter) {
    TempDataDir data;
    // The spin is used up for today, so the wheel stays out of the way and only the gift opens.
    writeFile(data.file("save.json"), saveWith(R"("20261223")", R"("20261222")"));
    ClockAt clock("2026-12-23T10:00:00Z");
    DailyWorld w(data.path);
    w.core.frames(1);
    EXPECT_TRUE(w.opened("daily_gift"));
    // Taken after the first frame and before the gift, so a change in the text could only come
    // from the pick.
    const std::string counter = w.core.coinsText->text;

    const game::DailyGiftManager::GiftInfo* gift = w.gift->PickGift();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->giftAmount, 100);
    EXPECT_EQ(w.core.manager->NumCoins, 140);
    // The total has gone from 40 to 140, but PickGift leaves the displayed number as it was.
    EXPECT_EQ(w.core.coinsText->text, counter);
    EXPECT_FALSE(w.gift->CheckTimestamp());
    EXPECT_EQ(engine::json::getInt(savedRecord(data.path, "game_manager"), "num_coins"), 140);
    EXPECT_EQ(savedRecord(data.path, "daily_gift_manager").dump(), R"({"timestamp":"20261223"})");
}

TEST(DailyGiftManager, AGiftOfAnotherKindPaysNothingButStillUsesUpTheDay) {
    TempDataDir data;
    writeFile(data.file("save.json"), saveWith(R"("20261223")", R"("20261222")"));
    ClockAt clock("2026-12-23T10:00:00Z");
    DailyWorld w(data.path);
    // Replaces the coin gift with a kind that is not "coin": the pick is returned and the day
    // stamped, but the 40 coins stay.
    w.gift->giftInfos = {{"hint", 3, nullptr}};
    const game::DailyGiftManager::GiftInfo* gift = w.gift->PickGift();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->giftId, "hint");
    EXPECT_EQ(w.core.manager->NumCoins, 40);
    EXPECT_EQ(savedRecord(data.path, "daily_gift_manager").dump(), R"({"timestamp":"20261223"})");

    // No gifts in content: nothing is drawn and the day stays open.
    LogCapture log;
    w.gift->giftInfos.clear();
    // The pick above stamped today, so yesterday's stamp is put back; without it the day would
    // read as used whatever the empty pick did.
    w.gift->lastGiftTimestamp = "20261222";
    EXPECT_EQ(w.gift->PickGift(), nullptr);
    EXPECT_TRUE(log.has("[DailyGiftManager] No gifts are set; nothing to give"));
    EXPECT_TRUE(w.gift->CheckTimestamp());
}

// Each gift of the list is as likely as any other, whatever the run's seed: over many seeded runs
// the picks of five gifts stay within a chi-square bound of equal shares (4 degrees of freedom,
// 0.1 %; the seeds are fixed, so a pass stays a pass).
TEST(DailyGiftManager, EveryGiftOfTheListIsEquallyLikely) {
    TempDataDir data;
    writeFile(data.file("save.json"), saveWith(R"("20261223")", R"("20261222")"));
    ClockAt clock("2026-12-23T10:00:00Z");
    DailyWorld w(data.path);
    // None of the ids is "coin", so the picks pay nothing and only the draw is measured.
    w.gift->giftInfos = {{"a", 1, nullptr}, {"b", 2, nullptr}, {"c", 3, nullptr}, {"d", 4, nullptr}, {"e", 5, nullptr}};
    const int n = 1500;  // each pick saves the document
    std::map<std::string, int> counts;
    // PickGift does not check the day, so it can be called again and again on one date. Every
    // round gets its own seed (3, 7922, 15841 and so on), which makes each pick the first draw of
    // a new run.
    for (int i = 0; i < n; ++i) {
        engine::Random::seed(static_cast<uint64_t>(i) * 7919 + 3);
        const game::DailyGiftManager::GiftInfo* gift = w.gift->PickGift();
        ASSERT_NE(gift, nullptr);
        ++counts[gift->giftId];
    }
    double x = 0;
    // Walks the fixed ids and not the map, so a gift that was never drawn counts as zero. With 300
    // expected for each, that gift alone would add 300 and break the bound, while a count of 330
    // adds only 30 * 30 / 300 = 3.
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        const double expected = n / 5.0;
        x += (counts[id] - expected) * (counts[id] - expected) / expected;
    }
    EXPECT_LT(x, 18.47) << "a " << counts["a"] << ", b " << counts["b"] << ", c " << counts["c"] << ", d " << counts["d"] << ", e "
                        << counts["e"];
}
