// The daily popups in the shipped main scene: what a player sees at start-up, and what taps and
// the back key do to the save document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/JsonRead.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/daily/DailyGiftManager.h"
#include "game/daily/DailyGiftPopup.h"
#include "game/daily/DailySpinManager.h"
#include "game/daily/GiftBox.h"
#include "game/daily/SpinnerPopup.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/ui/popups/PopupManager.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "support/LogCapture.h"

namespace {

// Reads the file from disk on each call, so a test compares what was really written and not what a
// manager still holds in memory. A document that does not parse is recorded as a failure, but the
// test runs on.
engine::Json savedRecord(const std::string& file, const std::string& id) {
    engine::Json doc;
    EXPECT_TRUE(engine::json::parse(readFile(file), doc));
    return engine::json::getObject(doc, id);
}

// The engine's clock is shared by the whole process, so the destructor hands it back to system
// time; otherwise later tests would run on this one's date.
struct ClockAt {
    explicit ClockAt(const std::string& iso) { EXPECT_TRUE(engine::Clock::startAt(iso)); }
    ~ClockAt() { engine::Clock::useSystemClock(); }
};

// The main scene on a data folder whose save took both daily awards on `stampDay`.
struct DailyRun {
    TempDataDir data;
    // Optional, so that it can start in the constructor body once the save is written. Declared
    // before the world, it is destroyed after it, so the world still has the set time while it
    // goes.
    std::optional<ClockAt> clock;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> closed;
    // Lends its address as the listener's owner; the value is not read.
    int probe = 0;

    // The stamps are pasted into the JSON as they come, so a caller passes the quotes too:
    // R"("20261223")" becomes "timestamp":"20261223". The save and the clock must both be in place
    // before the scene loads, because the popups are decided from them.
    DailyRun(const std::string& now, const std::string& spinStamp, const std::string& giftStamp, int coins = 40) {
        std::filesystem::create_directories(data.path);
        std::ofstream(data.file("save.json"))
            << R"({"game_manager":{"last_level_completed":0,"num_coins":)" << coins
            << R"(,"num_levels_till_next_ad":2,"user_rated":false},"daily_spin_manager":{"timestamp":)" << spinStamp
            << R"(},"daily_gift_manager":{"timestamp":)" << giftStamp << "}}";
        answerFirstStart(data.path);
        clock.emplace(now);
        world = std::make_unique<engine::World>();
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world->scenes.loadScene("MainScene"));
        // The listener keeps a pointer to this run, so it must not fire after the run is gone.
        // Popups are noted in the order they close.
        game::EventManager::StartListening(game::PopupManager::Events::POPUP_CLOSED,
                                           game::EventListener(&probe, "probe", [this](game::EventParam& e) { closed.push_back(e.str()); }));
    }
    // Runs before any member is destroyed, so quitting still finds the world, the set clock and
    // the data folder.
    ~DailyRun() { world->applicationQuit(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame; a bare cast would drop one when a product falls just
    // short. 3.2 s gives 192 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Press and release go into separate frames, so one call takes two frames and the next call
    // counts as a new press.
    void back() {
        world->input.queueKey(engine::Key::Escape, true);
        frames(1);
        world->input.queueKey(engine::Key::Escape, false);
        frames(1);
    }
    std::vector<std::string> open() const {
        std::vector<std::string> ids;
        game::PopupManager* m = game::PopupManager::Instance();
        // Empty entries are skipped, while a popup without an id is listed as "?", so an
        // unexpected one still breaks the comparison.
        for (auto& p : m->activePopups)
            if (p) ids.push_back(m->GetPopupId(*p).value_or("?"));
        return ids;
    }
    game::SpinnerPopup* spinner() const { return world->findObjectOfType<game::SpinnerPopup>(true); }
    game::DailyGiftPopup* gift() const { return world->findObjectOfType<game::DailyGiftPopup>(true); }
    game::GameManager& manager() const { return *game::GameManager::Instance(); }
    engine::Json record(const std::string& id) const { return savedRecord(data.file("save.json"), id); }
};

}  // namespace

TEST(DailyPopups, NeitherOpensOnTheDayOfTheLastAward) {
    // Both stamps name the clock's own day. Two seconds are 120 frames, well past the 0.3 s after
    // which a due wheel would open.
    DailyRun run("2026-12-23T10:00:00Z", R"("20261223")", R"("20261223")");
    run.seconds(2);
    EXPECT_TRUE(run.open().empty());
}

TEST(DailyPopups, BothOpenOneAfterTheOtherGiftFirstAndTheBackKeyClosesEachLosingNothing) {
    DailyRun run("2026-12-24T09:00:00Z", R"("20261223")", R"("20261223")");
    run.frames(1);
    EXPECT_EQ(run.open(), std::vector<std::string>{"daily_gift"});
    run.frames(40);  // the wheel is due 0.3 s after the first frame, and waits for the gift
    EXPECT_EQ(run.open(), (std::vector<std::string>{"daily_gift"}));

    // The two frames of the key press are enough for the gift to close and the waiting wheel to
    // open, with no further wait.
    run.back();
    EXPECT_EQ(run.closed, std::vector<std::string>{"daily_gift"});
    EXPECT_EQ(run.open(), (std::vector<std::string>{"dailySpin"})) << "the wheel opens once the gift has closed";
    run.seconds(0.5);
    run.back();
    EXPECT_EQ(run.closed, (std::vector<std::string>{"daily_gift", "dailySpin"}));
    run.seconds(0.5);
    // Closed untaken: both stay due, nothing was paid.
    EXPECT_TRUE(run.open().empty());
    EXPECT_EQ(run.manager().NumCoins, 40);
    EXPECT_TRUE(game::DailySpinManager::Instance()->hasSpin());
    EXPECT_TRUE(game::DailyGiftManager::Instance()->CheckTimestamp());
}

TEST(DailyPopups, AFreeSpinPaysExactlyThePrizeUnderThePointerAndSavesIt) {
    // The gift is stamped with today's date, which leaves the wheel as the one popup due.
    DailyRun run("2026-12-24T09:00:00Z", R"("20261223")", R"("20261224")");
    run.seconds(1);
    ASSERT_EQ(run.open(), std::vector<std::string>{"dailySpin"});
    game::SpinnerPopup* spinner = run.spinner();
    ASSERT_NE(spinner, nullptr);
    ASSERT_EQ(spinner->awardItems.size(), 8u);
    spinner->btnSpin->press();
    spinner->btnSpin->press();  // hidden after the first press: one spin
    EXPECT_FALSE(spinner->btnSpin->gameObject()->activeSelf());
    // Tile 0 is the prize because the wheel comes to rest where it started. The model is copied
    // before the spin ends, so later changes to the tile cannot alter the expectation.
    const game::AwardModel prize = spinner->awardItems[0]->model;
    // The spin lasts 3 s; the extra 0.2 s leaves room for the stop to be handled and the award
    // paid.
    run.seconds(3.2);
    EXPECT_EQ(spinner->awardedModel.type, prize.type);
    // Prizes of other types leave the coins at 40, so the checks hold whatever tile 0 carries. A
    // coin prize of 25 would give 65.
    const int paid = prize.type == "coin" ? prize.amount : 0;
    EXPECT_EQ(run.manager().NumCoins, 40 + paid);
    EXPECT_EQ(engine::json::getInt(run.record("game_manager"), "num_coins"), 40 + paid);
    EXPECT_EQ(run.record("daily_spin_manager").dump(), R"({"timestamp":"20261224"})");
    // The day's spin is used: the popup stays open and says when the next one comes.
    EXPECT_FALSE(spinner->btnSpin->gameObject()->activeSelf());
    EXPECT_FALSE(spinner->btnVideo->gameObject()->activeSelf());
    EXPECT_TRUE(spinner->txtTimeRemained->gameObject()->activeSelf());
    // From 09:00 to the next midnight is 15 hours; the roughly four seconds played so far must not
    // show.
    EXPECT_EQ(spinner->txtTimeRemained->text, "15 h 0 min");
}

TEST(DailyPopups, TheTappedGiftIsSavedAtTheTapAndTheOtherBoxesStayShut) {
    DailyRun run("2026-12-24T09:00:00Z", R"("20261224")", R"("20261223")");
    run.seconds(0.5);
    ASSERT_EQ(run.open(), std::vector<std::string>{"daily_gift"});
    game::DailyGiftPopup* popup = run.gift();
    ASSERT_EQ(popup->giftBoxes.size(), 3u);
    popup->giftBoxes[1]->gameObject()->getComponent<engine::Button>()->press();
    // The gift's size is not known beforehand, so it is taken from the change in the balance. No
    // frame runs after the press, which means coins and stamp must be saved inside the tap itself.
    const int paid = run.manager().NumCoins - 40;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(engine::json::getInt(run.record("game_manager"), "num_coins"), 40 + paid);
    EXPECT_EQ(run.record("daily_gift_manager").dump(), R"({"timestamp":"20261224"})");
    // A tap on a second box must not pay again, even though the first is still on its way.
    popup->giftBoxes[0]->gameObject()->getComponent<engine::Button>()->press();
    EXPECT_EQ(run.manager().NumCoins, 40 + paid);
    run.seconds(1.2);
    // Flown to the middle, the box opens on its gift.
    run.seconds(1.5);
    EXPECT_EQ(popup->giftBoxes[1]->giftAmountText->text, "x" + std::to_string(paid));
    // No key or tap follows: the popup has to close by itself after showing the gift.
    run.seconds(2.5);
    EXPECT_TRUE(run.open().empty());
    EXPECT_EQ(run.closed, std::vector<std::string>{"daily_gift"});
}

TEST(DailyPopups, ADamagedStampStillOpensTheWheelAndTheAwardRepairsIt) {
    // Must exist before the run, since the warning is logged while the scene loads.
    LogCapture log;
    // The text names the clock's own day but not in the stored form, so it cannot count as today's
    // award and the spin stays due.
    DailyRun run("2026-12-24T09:00:00Z", R"("24.12.2026")", R"("20261224")");
    EXPECT_TRUE(log.has("[DailySpinManager] Stored timestamp \"24.12.2026\" is not a date; a spin is due and the next award stamps anew"));
    run.seconds(1);
    ASSERT_EQ(run.open(), std::vector<std::string>{"dailySpin"});
    run.spinner()->btnSpin->press();
    run.seconds(3.2);
    EXPECT_EQ(run.record("daily_spin_manager").dump(), R"({"timestamp":"20261224"})");
}
