// The daily spin and gift as a player meets them on the command line: --utc days, taps at the
// places --dump-ui gives, and what save.json and analytics.jsonl then hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "window/AppRunner.h"

namespace fs = std::filesystem;

namespace {

// The game's data sits in a subfolder, with the input script and the UI dump beside it. Runs on
// the same Folder share its save, which is how a test plays several days in a row.
struct Folder {
    fs::path path;
    explicit Folder(const std::string& name) : path(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path / "data");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path data() const { return path / "data"; }
};

// One run of the game headless on the folder's data, the UI dumped at its end.
struct GameRun {
    AppRun app;
    std::vector<engine::Json> ui;
    // Plays one run to its end inside the constructor, so app and ui are ready afterwards. The
    // seed is fixed, so that repeated runs start from the same random state. With an empty input
    // no script is passed.
    GameRun(const Folder& f, const std::string& utc, int frames, const std::string& input = {}) {
        std::vector<std::string> args = {"--scene", "MainScene", "--headless", "--frames", std::to_string(frames), "--utc", utc, "--seed", "7",
                                         "--data-dir", f.data().string(), "--content", engine::App::contentDir(),
                                         "--dump-ui", (f.path / "ui.jsonl").string()};
        if (!input.empty()) {
            // The temporary stream closes at the end of this statement, so the script is
            // completely written before the game starts.
            std::ofstream(f.path / "input.jsonl") << input;
            args.insert(args.end(), {"--input", (f.path / "input.jsonl").string()});
        }
        app = runApp(args, {}, 240);
        // Loaded into memory, so an earlier GameRun still knows its own elements after a later run
        // has dumped to the same file.
        ui = readJsonLines(f.path / "ui.jsonl");
    }
    // The pointer leads into ui and is valid as long as this GameRun lives; nullptr means that the
    // dump has no element with this path.
    const engine::Json* element(const std::string& path) const {
        for (auto& e : ui)
            if (engine::json::getString(e, "path") == path) return &e;
        return nullptr;
    }
    bool shows(const std::string& path) const { return element(path) != nullptr; }
    // A tap at the centre of the element's rectangle at `frame`.
    std::string tap(const std::string& path, int frame) const {
        const engine::Json* e = element(path);
        // A missing element fails the test but lets it go on with an empty script, so the
        // following run is played without input.
        EXPECT_NE(e, nullptr) << path;
        if (!e) return {};
        const engine::Json& r = engine::json::getArray(*e, "rect");
        // The rectangle holds x, y, width and height: 100, 200, 50, 40 gives a tap at 125, 220.
        // Fractions are cut off.
        const int x = static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2);
        const int y = static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2);
        std::ostringstream s;
        s << R"({"frame":)" << frame << R"(,"pointer":"down","x":)" << x << R"(,"y":)" << y << "}\n"
          << R"({"frame":)" << frame + 2 << R"(,"pointer":"up","x":)" << x << R"(,"y":)" << y << "}\n";
        return s.str();
    }
};

int savedCoins(const Folder& f) {
    engine::Json doc;
    EXPECT_TRUE(engine::json::parse(readFile(f.data() / "save.json"), doc));
    return engine::json::getInt(engine::json::getObject(doc, "game_manager"), "num_coins");
}

// The id is the key of a manager's block in save.json, and the stamp is its day as text, such as
// 20261223.
std::string savedStamp(const Folder& f, const std::string& id) {
    engine::Json doc;
    EXPECT_TRUE(engine::json::parse(readFile(f.data() / "save.json"), doc));
    return engine::json::getString(engine::json::getObject(doc, id), "timestamp");
}

}  // namespace

TEST(DailyCommandLine, TheNextUtcDayOpensTheGiftAndTheWheelAndTheFreeSpinPaysItsPrize) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    Folder f("fd_daily_days");
    answerFirstStart(f.data());
    {
        GameRun first(f, "2026-12-23T10:00:00Z", 60);
        ASSERT_EQ(first.app.exitCode, 0) << first.app.output;
        EXPECT_FALSE(first.shows("Popups/daily_gift"));
        EXPECT_FALSE(first.shows("Popups/dailySpin"));
        EXPECT_EQ(savedStamp(f, "daily_spin_manager"), "20261223");
    }
    const int before = savedCoins(f);
    // The next day the gift opens first; the wheel waits for it to close.
    GameRun next(f, "2026-12-24T09:00:00Z", 60);
    ASSERT_EQ(next.app.exitCode, 0) << next.app.output;
    EXPECT_TRUE(next.shows("Popups/daily_gift"));
    EXPECT_FALSE(next.shows("Popups/dailySpin"));

    // The same start again, a box tapped at frame 30: its coins are saved at the tap; once the gift
    // has closed the wheel opens.
    GameRun gift(f, "2026-12-24T09:05:00Z", 60 + 600, next.tap("Popups/daily_gift/Panel/Boxes/Box1", 30));
    ASSERT_EQ(gift.app.exitCode, 0) << gift.app.output;
    const int afterGift = savedCoins(f);
    EXPECT_GT(afterGift, before);
    EXPECT_EQ(savedStamp(f, "daily_gift_manager"), "20261224");
    EXPECT_FALSE(gift.shows("Popups/daily_gift"));
    ASSERT_TRUE(gift.shows("Popups/dailySpin/Panel/BtnSpin"));
    EXPECT_NE(readFile(f.data() / "analytics.jsonl").find("spinner_opened"), std::string::npos);

    // A later start: only the wheel is due and opens; its spin button tapped at frame 60 turns it
    // 3 s and pays.
    GameRun spin(f, "2026-12-24T09:10:00Z", 60 + 240, gift.tap("Popups/dailySpin/Panel/BtnSpin", 60));
    ASSERT_EQ(spin.app.exitCode, 0) << spin.app.output;
    EXPECT_FALSE(spin.shows("Popups/daily_gift"));
    EXPECT_FALSE(spin.shows("Popups/dailySpin/Panel/BtnSpin"));
    EXPECT_TRUE(spin.shows("Popups/dailySpin/Panel/TxtTimeRemained"));
    const engine::Json* coin = spin.element("Popups/dailySpin/Panel/Wheel/Tile0/CoinAmount");
    const int prize = coin ? std::stoi(engine::json::getString(*coin, "text")) : 0;
    EXPECT_EQ(savedCoins(f), afterGift + prize);
    EXPECT_EQ(savedStamp(f, "daily_spin_manager"), "20261224");

    // Both taken: a later start that day opens neither.
    GameRun later(f, "2026-12-24T20:00:00Z", 60);
    EXPECT_FALSE(later.shows("Popups/daily_gift"));
    EXPECT_FALSE(later.shows("Popups/dailySpin"));
}
