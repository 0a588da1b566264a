// The tour a new player takes, in a real window on a virtual display with real mouse input: the
// splash, the home screen, the first level steered with drags, the level-end panel and NEXT, the
// shop (an item bought), the themes, the settings (Turkish, then English again) and the back key
// to quit. After each step the save document and the analytics log say what the step did, and a
// picture of the step is kept in the test's output folder (tour-output/ beside the test binary).
//
// And recorded play: a windowed session played with the mouse and recorded with --record plays
// again headless to the same save document and analytics log, byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/Json.h"
#include "support/FirstStart.h"
#include "tour/TourGame.h"
#include "window/AppRunner.h"
#include "window/XvfbServer.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

constexpr int kStateSeconds = 120;  // generous for a sanitized build on a busy machine, but bounded

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Json readSave(const fs::path& data) {
    return Json::parse(readText(data / "save.json"), nullptr, /*allow_exceptions=*/false);
}

// The analytics calls so far, one JSON object a line.
std::vector<Json> readAnalytics(const fs::path& data) {
    std::vector<Json> out;
    std::istringstream in(readText(data / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(Json::parse(line, nullptr, false));
    return out;
}

// The end of the game's log, for failure messages (without the snapshot lines).
std::string logTail(const TourGame& game) {
    std::istringstream in(readText(game.logPath()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("[Screenshot] Wrote") == std::string::npos) lines.push_back(line);
    std::string out = "--- the game's log, last lines:\n";
    for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

// Every line of the analytics log is one whole JSON object.
bool allObjects(const std::vector<Json>& calls) {
    for (const Json& c : calls)
        if (!c.is_object()) return false;
    return !calls.empty();
}

bool hasCall(const std::vector<Json>& calls, const std::string& text) {
    for (const Json& c : calls)
        if (c.dump().find(text) != std::string::npos) return true;
    return false;
}

// A folder of its own for each test under the test binary's folder, kept after the run.
fs::path outputFolder(const std::string& name) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    fs::path out = (ec ? fs::temp_directory_path() : self.parent_path()) / "tour-output" / name;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    return out;
}

struct Step {
    fs::path out;
    int number = 0;
    // Keeps the frame's picture as NN-name.png.
    void keep(const UiFrame& frame, const std::string& name) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++number);
        std::error_code ec;
        fs::copy_file(frame.picture, out / (prefix + name + ".png"), fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << "cannot keep the picture of " << name << ": " << ec.message();
    }
};

// The display of the virtual X server, or a reason to skip.
std::string displayFor(std::string& why) {
    if (appPath().empty()) {
        why = "fabricdash is not built next to the tests";
        return "";
    }
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
        why = "xdotool is not installed (./dev test installs it)";
        return "";
    }
    return XvfbServer::display(why);
}

bool homeShown(const UiFrame& f) { return f.shows("TapArea"); }

// The home screen with nothing over it: no popup open, the shop parked below the screen.
bool homeReady(const UiFrame& f) {
    return f.shows("TapArea") && f.shows("BtnThemes") && !f.shows("Shop/Panel/BtnClose") && !f.withPath("Popups/settings") &&
           !f.withPath("Popups/consent");
}

// The shop's FABRIC tile `i` (the tiles share the template's name; the dump lists them in order).
const Json* fabricTile(const UiFrame& f, size_t i) {
    size_t n = 0;
    for (const Json& e : f.elements)
        if (e.value("path", "") == "Shop/Panel/Pages/Page0/Grid/TileTemplate" && e.value("raycast", false) && e["rect"][1].get<float>() > 0)
            if (n++ == i) return &e;
    return nullptr;
}

// The settings popup's title as shown (it follows the language).
std::string settingsTitle(const UiFrame& f) {
    const Json* title = f.withPath("Popups/settings/Box/Title");
    return title ? title->value("text", "") : "";
}

// How far along the level the progress bar is filled, as the game logs each step it fills to
// ("new progress = 0.15260889"); -1 before the first.
float barProgress(const std::string& text) {
    const std::string key = "new progress = ";
    const size_t at = text.rfind(key);
    return at == std::string::npos ? -1 : std::strtof(text.c_str() + at + key.size(), nullptr);
}

// What the game logs as the spool reaches the finish line, and as the level completes (the
// success haptic plays for either verdict).
constexpr const char* kReachedFinish = "FinishLine1";
constexpr const char* kLevelCompleted = "[Haptics] Success";

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Where a player keeps the spool along level 1, by how far along the track it is (z): the
// middle for the first pieces, left from before the pieces beside them (either lane has pieces
// there) on past the pillar and the pieces behind it, the middle for the next four, right for the
// last row, then the middle through the gap between the walls and on to the judges. Only the move
// before the pillar has an obstacle near it, and it comes 20 units early: a look that comes late
// on a busy machine costs a piece or two, never the stack.
float laneOfLevel1(float z) {
    if (z < 20) return 0;
    if (z < 58) return -2.2f;
    if (z < 69) return 0;
    if (z < 100) return 2.2f;
    return 0;
}

// Steers the first level with the mouse until the level-end panel offers NEXT, as a player does:
// a press on the level and a short drag up the screen start the run, then the player looks at the
// level and moves the mouse toward the lane of the stretch the spool is in, a few whole window
// pixels at a time. The spool follows the finger (0.01 world units a reference pixel, 0.02 a pixel
// of this 540-wide window). How far along it is comes from the progress bar's steps (5% of the
// track, 13.8 units) and the pace between them as seen so far: a machine under load plays the
// level slower than the clock. A press while the level is still coming in starts nothing; a
// player then presses again. Each look is written to steer.log in the output folder.
UiFrame playLevel(TourGame& game, const fs::path& gameLog, std::ostream& log, std::string& why) {
    using Clock = std::chrono::steady_clock;
    constexpr float kUnitsPerPixel = 0.02f;  // of the 540-wide window
    constexpr int kStepPixels = 6;           // one mouse move, 10 ms apart
    constexpr float kSpeed = 9, kTrack = 276;  // level 1's forward speed and its finish line
    for (int attempt = 0; attempt < 4; ++attempt) {
        UiFrame frame = game.waitForControl("BtnThemes", kStateSeconds, why);
        if (frame.elements.empty()) return frame;
        // Reference pixels of whole window pixels: the finger's sideways place is `finger` pixels.
        int finger = 0;
        auto at = [&finger](int up) { return std::make_pair(540.0f + 2.0f * finger, 700.0f + 2.0f * up); };
        game.press(at(0).first, at(0).second);
        for (int up = 4; up <= 20; up += 4) game.moveTo(at(up).first, at(up).second);
        const Clock::time_point pressed = Clock::now();
        bool started = false;
        float shown = -1, firstStep = -1, pace = kSpeed;
        Clock::time_point shownAt = pressed, firstAt = pressed, fullAt{};
        const std::string logBefore = readText(gameLog);
        const size_t finishesBefore = countOf(logBefore, kReachedFinish);
        const size_t completionsBefore = countOf(logBefore, kLevelCompleted);
        // A level lasts about 35 s; on a slow machine the game plays it slower, so it gets ten minutes at most.
        const auto deadline = Clock::now() + std::chrono::minutes(10);
        for (int look = 0; Clock::now() < deadline; ++look) {
            // A player watches the screen all along; the test looks at the frame (a snapshot: a
            // picture written in the game's frame, slow on a busy machine) only while the run may
            // not have started yet and once the level has ended, and steers by the bar alone in
            // between. No snapshot stalls a frame while the dresses go to the judges: looks at the
            // frame start again once the game logs the level's completion.
            const std::string text = readText(gameLog);
            const float bar = barProgress(text);
            const Clock::time_point seen = Clock::now();
            if (fullAt == Clock::time_point{} && countOf(text, kReachedFinish) > finishesBefore) fullAt = seen;
            const bool ended = countOf(text, kLevelCompleted) > completionsBefore;
            const bool steering = started && bar >= 0 && !ended;
            if (!ended && fullAt != Clock::time_point{} && seen - fullAt > std::chrono::seconds(90)) {
                why = "the level did not end within 90 s of the spool reaching the finish line";
                return {};
            }
            if (!steering) {
                frame = game.snapshot(why);
                if (frame.elements.empty()) return frame;
                if (frame.shows("BtnNextLevel")) break;
                if (!frame.shows("TapArea")) started = true;  // the menus went away: the runner is off
                if (!started && look >= 10) break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            // A new step of the bar: where the spool was then, and its pace since the first step.
            const Clock::time_point now = Clock::now();
            if (bar > shown) {
                if (firstStep < 0) {
                    firstStep = bar;
                    firstAt = now;
                } else if (const float s = std::chrono::duration<float>(now - firstAt).count(); s > 0.5f) {
                    pace = kTrack * (bar - firstStep) / s;
                }
                shown = bar;
                shownAt = now;
            }
            const float since = std::chrono::duration<float>(now - (shown < 0 ? pressed : shownAt)).count();
            // Before the first step, no further than the first step would be.
            const float z = shown < 0 ? std::min(kSpeed * since, kTrack * 0.05f) : kTrack * shown + pace * since;
            const int want = static_cast<int>(std::lround(laneOfLevel1(z) / kUnitsPerPixel));
            if (!steering || want != finger || look % 10 == 0)
                log << std::chrono::duration<float>(now - pressed).count() << " s: bar " << bar << ", pace " << pace << ", z " << z
                    << ", finger " << finger << " -> " << want << "\n";
            std::vector<std::pair<float, float>> path;
            while (finger != want) {
                finger += std::clamp(want - finger, -kStepPixels, kStepPixels);
                path.push_back(at(20));
            }
            game.moveThrough(path, 10);
        }
        game.release();
        if (started) return game.waitForControl("BtnNextLevel", kStateSeconds, why);
    }
    why = "the level did not start after four presses";
    return {};
}

}  // namespace

TEST(Tour, ANewPlayerTakesTheTourInAWindow) {
    std::string why;
    const std::string display = displayFor(why);
    if (display.empty()) GTEST_SKIP() << why;
    const fs::path out = outputFolder("new-player");
    const fs::path data = out / "data";
    // A player's first start with a gift of 300 coins instead of the usual 100, so that one level
    // later the shop and a theme can both be bought. Nothing else is answered or seen yet.
    fs::create_directories(data);
    std::ofstream(data / "save.json")
        << R"({"game_manager":{"last_level_completed":-1,"num_coins":300,"num_levels_till_next_ad":3,"user_rated":false}})";
    Step step{out};
    TourGame game(display, out.string());
    // A first start with nowhere to ask where the player is: the consent popup asks.
    ASSERT_TRUE(game.start({"--data-dir", data.string(), "--content", engine::App::contentDir(), "--utc", "2026-12-23T10:00:00Z",
                            "--consent-host", "http://127.0.0.1:9"},
                           why))
        << why << "\n" << logTail(game);

    // The splash: the name and the loading bar, nothing saved yet.
    UiFrame f = game.snapshot(why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "splash");
    EXPECT_FALSE(f.shows("TapArea")) << "the splash should come before the home screen";

    // The home screen, under the consent question of a first start.
    f = game.waitForControl("BtnYes", kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why << "\n" << logTail(game);
    step.keep(f, "consent");
    f = game.tapUntil("BtnYes", [](const UiFrame& u) { return homeReady(u) && !u.shows("BtnYes"); }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "home");
    Json save = readSave(data);
    EXPECT_EQ(save["game_manager"]["num_coins"], 300) << save.dump();
    auto calls = readAnalytics(data);
    EXPECT_TRUE(hasCall(calls, R"("call":"initialize")")) << "the analytics SDK should have started";
    EXPECT_TRUE(hasCall(calls, "FirstAppLaunch"));

    // The first level, steered with the mouse, to the level-end panel: a success.
    // A player who dressed too few judges tries again (RETRY), as the panel offers; a hand wins
    // within three tries.
    std::ofstream steerLog(out / "steer.log");
    auto verdictOf = [](const UiFrame& u) {
        const Json* verdict = u.withPath("LevelComplete/TxtResult");
        return verdict ? verdict->value("text", "") : std::string();
    };
    f = playLevel(game, data / "fabricdash.log", steerLog, why);
    ASSERT_FALSE(f.elements.empty()) << why << "\n" << logTail(game);
    for (int attempt = 2; attempt <= 3 && verdictOf(f) != "SUCCESS!"; ++attempt) {
        steerLog << "--- " << verdictOf(f) << "; try " << attempt << "\n";
        step.keep(f, "level-end-retry");
        f = game.tapUntil("BtnRetryLevel", homeShown, kStateSeconds, why);
        ASSERT_FALSE(f.elements.empty()) << why << "\n" << logTail(game);
        f = playLevel(game, data / "fabricdash.log", steerLog, why);
        ASSERT_FALSE(f.elements.empty()) << why << "\n" << logTail(game);
    }
    step.keep(f, "level-end");
    EXPECT_EQ(verdictOf(f), "SUCCESS!") << "steered by a hand, level 1 should be won (steer.log in " << out << ")";
    // Saved as the level completed: the progress (levels count from 0), its coins, the consent answer.
    save = readSave(data);
    EXPECT_EQ(save["game_manager"]["last_level_completed"], 0) << save.dump();
    EXPECT_EQ(save["mobile_ads_manager"]["consent_status"], 1) << save.dump();
    const int coinsAfterLevel = save["game_manager"]["num_coins"].get<int>();
    EXPECT_GE(coinsAfterLevel, 300) << "the level's coins should be paid into the balance";
    calls = readAnalytics(data);
    EXPECT_TRUE(hasCall(calls, R"("call":"levelStarted","level":1)"));
    EXPECT_TRUE(hasCall(calls, R"("call":"levelCompleted","level":1)"));

    // NEXT: the coins fly to the counter and the home screen comes back over level 2.
    f = game.tapUntil("BtnNextLevel", homeReady, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "next");
    EXPECT_EQ(readSave(data)["game_manager"]["num_coins"], coinsAfterLevel);

    // The shop: the second fabric costs 40 coins; select it, buy it. Paid and owned are saved at once.
    f = game.tapUntil("BtnShop", [](const UiFrame& u) { return u.shows("Tab0"); }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    f = game.tapUntil("Tab0", [](const UiFrame& u) { return fabricTile(u, 1) != nullptr; }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    for (int attempt = 0; attempt < 5 && !f.shows("BtnBuy"); ++attempt) {
        game.tap(*fabricTile(f, 1));
        f = game.waitForControl("BtnBuy", 20, why);
        if (f.elements.empty()) f = game.snapshot(why);
        ASSERT_FALSE(f.elements.empty()) << why;
    }
    ASSERT_TRUE(f.shows("BtnBuy")) << "selecting the second fabric shows no BUY";
    step.keep(f, "shop");
    f = game.tapUntil("BtnBuy", [&](const UiFrame&) { return readSave(data)["game_manager"]["num_coins"] != coinsAfterLevel; },
                      kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "shop-bought");
    save = readSave(data);
    const int coinsAfterShop = coinsAfterLevel - 40;
    EXPECT_EQ(save["game_manager"]["num_coins"], coinsAfterShop) << save.dump();
    EXPECT_EQ(save["shop_manager"]["unlocked_items"].size(), 1u) << save.dump();
    EXPECT_TRUE(allObjects(readAnalytics(data)));
    f = game.tapUntil("Shop/Panel/BtnClose", homeReady, kStateSeconds, why);  // the shop's own close button
    ASSERT_FALSE(f.elements.empty()) << why;

    // The themes: Ocean is unlocked for 200 coins and becomes the theme at once.
    f = game.tapUntil("BtnThemes", [](const UiFrame& u) { return u.shows("BtnUnlock"); }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "themes");
    // The first locked row is Ocean; its price asks once more in a popup.
    f = game.tapUntil("Row/Locked/BtnUnlock", [](const UiFrame& u) { return u.shows("Popups/unlock_theme/Box/BtnUnlock"); },
                      kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "themes-unlock");
    f = game.tapUntil("Popups/unlock_theme/Box/BtnUnlock",
                      [&](const UiFrame&) { return readSave(data)["game_manager"]["num_coins"] == coinsAfterShop - 200; },
                      kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why << "\n" << readSave(data).dump();
    f = game.waitFor([](const UiFrame& u) { return u.withPath("Popups/unlock_theme") == nullptr; }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "themes-ocean");
    save = readSave(data);
    EXPECT_EQ(save["theme_manager"]["active_theme_index"], 1) << save.dump();
    EXPECT_EQ(save["theme_manager"]["unlocked_themes"], Json::array({"Ocean"})) << save.dump();
    f = game.keyUntil("Escape", homeReady, kStateSeconds, why);  // the back key: back to the home screen
    ASSERT_FALSE(f.elements.empty()) << why;

    // The settings: Turkish, then English again; the choice is kept in localisation.json.
    f = game.tapUntil("SettingsEntry", [](const UiFrame& u) { return u.shows("Lang1"); }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "settings");
    const size_t callsBeforeLanguage = readAnalytics(data).size();
    const std::string englishTitle = settingsTitle(f);
    // Choosing a language keeps the settings open and speaking it at once.
    f = game.tapUntil("Lang1", [&](const UiFrame& u) {
        return u.shows("Lang0") && settingsTitle(u) != englishTitle && readText(data / "localisation.json").find("Turkish") != std::string::npos;
    }, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "settings-turkish");
    f = game.tapUntil("Lang0", [&](const UiFrame& u) { return settingsTitle(u) == englishTitle && readText(data / "localisation.json").find("English") != std::string::npos; },
                      kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    f = game.tapUntil("Popups/settings/Box/BtnClose", homeReady, kStateSeconds, why);
    ASSERT_FALSE(f.elements.empty()) << why;
    step.keep(f, "home-english");
    calls = readAnalytics(data);
    EXPECT_TRUE(allObjects(calls));
    EXPECT_EQ(calls.size(), callsBeforeLanguage) << "a language change reports nothing";

    // The back key on the home screen quits with the game saved.
    game.key("Escape");
    EXPECT_EQ(game.waitExit(kStateSeconds), 0) << logTail(game);
    save = readSave(data);
    EXPECT_EQ(save["game_manager"]["last_level_completed"], 0);
    EXPECT_EQ(save["game_manager"]["num_coins"], coinsAfterShop - 200);
    EXPECT_EQ(save["theme_manager"]["active_theme_index"], 1);
    EXPECT_EQ(readText(data / "localisation.json").find("English") != std::string::npos, true);
    // The window had the game's icon (a missing or unreadable one is logged).
    EXPECT_EQ(readText(game.logPath()).find("[Window] No icon"), std::string::npos) << logTail(game);
    // The step pictures stay; the snapshots taken while waiting are kept only to explain a failure.
    if (!HasFailure()) fs::remove_all(out / "snapshots");
}

TEST(RecordedPlay, AWindowedSessionPlaysAgainHeadlessToTheSameFiles) {
    std::string why;
    const std::string display = displayFor(why);
    if (display.empty()) GTEST_SKIP() << why;
    const fs::path out = outputFolder("recorded-play");
    const fs::path played = out / "played", replayed = out / "replayed", recording = out / "session.jsonl";
    answerFirstStart(played);
    fs::copy(played, replayed);  // the replay starts from the same data folder
    {
        TourGame game(display, out.string());
        ASSERT_TRUE(game.start({"--data-dir", played.string(), "--content", engine::App::contentDir(), "--record", recording.string()}, why))
            << why << "\n" << logTail(game);
        // A short session (a recorded window plays on the fixed step, slowly on a busy machine):
        // the shop, the second fabric bought with the starting coins, closed, and Escape.
        UiFrame f = game.tapUntil("BtnShop", [](const UiFrame& u) { return u.shows("Tab0"); }, kStateSeconds, why);
        ASSERT_FALSE(f.elements.empty()) << why << "\n" << logTail(game);
        f = game.tapUntil("Tab0", [](const UiFrame& u) { return fabricTile(u, 1) != nullptr; }, kStateSeconds, why);
        ASSERT_FALSE(f.elements.empty()) << why;
        for (int attempt = 0; attempt < 5 && !f.shows("BtnBuy"); ++attempt) {
            game.tap(*fabricTile(f, 1));
            f = game.waitForControl("BtnBuy", 30, why);
            if (f.elements.empty()) f = game.snapshot(why);
            ASSERT_FALSE(f.elements.empty()) << why;
        }
        f = game.tapUntil("BtnBuy", [&](const UiFrame&) { return readSave(played)["game_manager"]["num_coins"] == 60; },
                          kStateSeconds, why);
        ASSERT_FALSE(f.elements.empty()) << why;
        ASSERT_FALSE(game.tapUntil("Shop/Panel/BtnClose", homeReady, kStateSeconds, why).elements.empty()) << why;
        game.key("Escape");
        ASSERT_EQ(game.waitExit(kStateSeconds), 0) << logTail(game);
    }
    // The recording names the seed the session took (none was given) and its start time, and ends
    // with the frame the session ended on.
    const std::string script = readText(recording);
    ASSERT_EQ(script.rfind("{\"seed\":", 0), 0u) << script.substr(0, 200);
    EXPECT_NE(script.find(",\"utc\":\""), std::string::npos) << script.substr(0, 200);
    EXPECT_NE(script.find("\"pointer\":\"down\""), std::string::npos);
    EXPECT_NE(script.find("\"key\":\"escape\""), std::string::npos);
    EXPECT_NE(script.find("\"end\":true"), std::string::npos);

    AppRun replay = runApp({"--headless", "--input", recording.string(), "--data-dir", replayed.string(), "--content", engine::App::contentDir()},
                           {}, 600);
    ASSERT_FALSE(replay.timedOut) << replay.output;
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const std::string playedSave = readText(played / "save.json");
    EXPECT_EQ(readSave(played)["shop_manager"]["unlocked_items"], Json::array({"fabrics_1"})) << playedSave;
    EXPECT_EQ(readText(replayed / "save.json"), playedSave);
    const std::string playedCalls = readText(played / "analytics.jsonl");
    EXPECT_NE(playedCalls.find(R"("call":"initialize")"), std::string::npos);
    EXPECT_EQ(readText(replayed / "analytics.jsonl"), playedCalls);
    if (!HasFailure()) fs::remove_all(out / "snapshots");
}
