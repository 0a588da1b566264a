// The autoplay bot as a player meets the game: the popups that are due on a new day and the first
// start's question, a level that never ends, and a person's hand that steers as well as it can.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Json.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"

namespace {

struct Data {
    std::filesystem::path path;
    explicit Data(const std::string& save) {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("fd_autoplay_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        if (!save.empty()) std::ofstream(path / "save.json") << save;
        engine::App::setPersistentDataPath(path.string());
    }
    ~Data() {
        engine::Clock::useSystemClock();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    engine::Json save() const {
        std::ifstream in(path / "save.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return engine::Json::parse(ss.str(), nullptr, false);
    }
};

bool tapped(const game::AutoplayBot& bot, const std::string& prefix) {
    const auto& taps = bot.popups().taps();
    return std::any_of(taps.begin(), taps.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

}  // namespace

TEST(Autoplay, OnANewDayTheBotTakesTheGiftAndTheSpinLikeAPlayerThenPlays) {
    // Last played yesterday: today's gift and spin are due and open over the home screen.
    Data data(R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1},)"
              R"("game_manager":{"last_level_completed":0,"num_coins":100,"num_levels_till_next_ad":3,"user_rated":false},)"
              R"("tutorial_manager":{"gameplayCompleted":true},)"
              R"("daily_spin_manager":{"timestamp":"20261223"},"daily_gift_manager":{"timestamp":"20261223"}})");
    ASSERT_TRUE(engine::Clock::startAt("2026-12-24T09:00:00Z"));
    game::HeadlessSession session;
    ASSERT_TRUE(session.start("MainScene"));
    game::AutoplayBot bot(session);
    const std::vector<game::LevelReport> reports = bot.play(1);
    ASSERT_EQ(reports.size(), 1u) << bot.stopReason();
    EXPECT_EQ(reports[0].result, "success") << reports[0].json();
    EXPECT_TRUE(bot.stopReason().empty()) << bot.stopReason();
    EXPECT_TRUE(tapped(bot, "daily_gift/Box"));
    EXPECT_TRUE(tapped(bot, "dailySpin/BtnSpin"));
    EXPECT_TRUE(tapped(bot, "dailySpin/BtnClose"));
    // Taken as a player takes them: both stamped today, their coins in the balance.
    if (game::SaveManager* store = game::SaveManager::InstanceIfExists()) store->WaitForWrites();
    const engine::Json save = data.save();
    EXPECT_EQ(save["daily_spin_manager"]["timestamp"], "20261224") << save.dump();
    EXPECT_EQ(save["daily_gift_manager"]["timestamp"], "20261224") << save.dump();
    EXPECT_GT(save["game_manager"]["num_coins"].get<int>(), 100 + reports[0].coins) << save.dump();
    EXPECT_EQ(save["game_manager"]["last_level_completed"], 1) << save.dump();
}

TEST(Autoplay, OnAFirstStartTheBotAnswersTheConsentQuestionWithoutSharing) {
    Data data("");
    game::HeadlessSession session;
    ASSERT_TRUE(session.start("Splash"));
    game::AutoplayBot bot(session);
    const std::vector<game::LevelReport> reports = bot.play(1);
    ASSERT_EQ(reports.size(), 1u) << bot.stopReason();
    EXPECT_EQ(reports[0].result, "success") << reports[0].json();
    EXPECT_TRUE(tapped(bot, "consent/BtnNo"));
    EXPECT_FALSE(tapped(bot, "consent/BtnYes"));
    EXPECT_EQ(data.save()["mobile_ads_manager"]["consent_status"], 2) << data.save().dump();
}

TEST(Autoplay, APopupWithNothingTheBotKnowsStopsItWithTheReason) {
    // The extra-coins offer without its close button has only its play and video buttons:
    // nothing the bot presses.
    Data data(R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1},"tutorial_manager":{"gameplayCompleted":true}})");
    game::HeadlessSession session;
    ASSERT_TRUE(session.start("MainScene"));
    session.frames(20);
    ASSERT_NE(game::PopupManager::InstanceIfExists(), nullptr);
    game::Popup* offer = game::PopupManager::Instance()->GetPopupById("extra_coins");
    ASSERT_NE(offer, nullptr);
    engine::GameObject* close = offer->gameObject()->find("Box/BtnClose");
    if (!close) close = offer->gameObject()->find("BtnClose");
    ASSERT_NE(close, nullptr);
    close->setActive(false);
    game::PopupManager::Instance()->Show("extra_coins");
    game::AutoplayBot bot(session);
    const std::vector<game::LevelReport> reports = bot.play(1);
    EXPECT_TRUE(reports.empty()) << reports[0].json();  // no level reported failed that the game did not fail
    EXPECT_NE(bot.stopReason().find("\"extra_coins\""), std::string::npos) << bot.stopReason();
    EXPECT_TRUE(bot.popups().taps().empty());
}

TEST(Autoplay, ALevelThatDoesNotEndIsATimeOutNotAFailureAndPlayStops) {
    Data data(R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1},"tutorial_manager":{"gameplayCompleted":true}})");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // Three levels asked, each given 5 s: the first is still on the track when its time is up.
    const int rc = game::AutoplayBot::runCommandLine(3, out, nullptr, "MainScene", false, game::BotPilot::Hand::Bot, 1, 5);
    std::rewind(out);
    std::string text;
    for (char buf[512]; std::fgets(buf, sizeof buf, out);) text += buf;
    std::fclose(out);
    EXPECT_NE(rc, 0);
    EXPECT_NE(text.find("\"result\":\"timeout\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"result\":\"failed\""), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// A person's hand (late, whole pixels, a pixel off now and then) wins the templates: the levels
// are for people, not for the perfect bot. Each template once, from the splash as a player starts.
TEST(Autoplay, APersonsHandWinsAtLeastTenOfTheTwelveTemplates) {
    Data data("");
    game::HeadlessSession session;
    ASSERT_TRUE(session.start("Splash"));
    std::FILE* script = std::tmpfile();
    ASSERT_NE(script, nullptr);
    session.recordTo(script);
    game::AutoplayBot bot(session);
    bot.setHand(game::BotPilot::Hand::Human, 1);
    const std::vector<game::LevelReport> reports = bot.play(12);
    session.recordTo(nullptr);
    // Its drags: whole mouse pixels of a 540-wide window (2 reference pixels), 12 a frame at most.
    std::rewind(script);
    int moves = 0, unhuman = 0;
    engine::Vec2 last{0, 0};
    for (char line[256]; std::fgets(line, sizeof line, script);) {
        const engine::Json e = engine::Json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("pointer")) continue;
        const engine::Vec2 at{e["x"].get<float>(), e["y"].get<float>()};
        if (e["pointer"] == "move" && at.y == last.y) {
            const float dx = at.x - last.x;
            ++moves;
            if (std::fmod(std::fabs(dx), 2.0f) != 0 || std::fabs(dx) > 24 || std::floor(at.x) != at.x) ++unhuman;
        }
        last = at;
    }
    std::fclose(script);
    EXPECT_GT(moves, 100);
    EXPECT_EQ(unhuman, 0) << "of " << moves << " sideways moves";
    ASSERT_EQ(reports.size(), 12u) << bot.stopReason();
    int won = 0;
    for (const game::LevelReport& r : reports) {
        std::printf("%s\n", r.json().c_str());
        won += r.result == "success";
        EXPECT_NE(r.result, "failed") << r.json();
    }
    EXPECT_GE(won, 10);
}
