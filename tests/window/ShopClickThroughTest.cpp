#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/Json.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "window/AppRunner.h"
#include "window/PngReader.h"

namespace fs = std::filesystem;

namespace {

// A player's session of the real game, headless: taps at the centres of UI elements found in an
// earlier run's --dump-ui, then the save document and the UI at the end.
struct Session {
    fs::path dir;
    explicit Session(const std::string& name) : dir(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~Session() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void startWith(int coins) {
        std::ofstream(dir / "data" / "save.json")
            << R"({"game_manager":{"last_level_completed":0,"num_coins":)" << coins
            << R"(,"num_levels_till_next_ad":3,"user_rated":false}})";
        answerFirstStart(dir / "data");
    }
    // Element centres by path, from the dump of the last run.
    std::map<std::string, std::pair<float, float>> centres;
    std::string script;
    int frame = 60;
    void tap(const std::string& path, int waitFrames = 45) {
        auto it = centres.find(path);
        ASSERT_NE(it, centres.end()) << "no " << path << " in the UI";
        const auto [x, y] = it->second;
        script += R"({"frame":)" + std::to_string(frame) + R"(,"pointer":"down","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}\n";
        script += R"({"frame":)" + std::to_string(frame + 2) + R"(,"pointer":"up","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}\n";
        frame += waitFrames;
    }
    // Runs the taps so far from a fresh start (the save document as it is now) and reads the UI.
    void run(const std::vector<std::string>& extra = {}) {
        std::ofstream(dir / "input.jsonl") << script;
        std::vector<std::string> args{"--scene", "MainScene", "--headless", "--frames", std::to_string(frame + 20), "--data-dir", (dir / "data").string(),
                                      "--content", engine::App::contentDir(), "--input", (dir / "input.jsonl").string(),
                                      "--dump-ui", (dir / "ui.jsonl").string(), "--seed", "1"};  // each run repeats the last
        args.insert(args.end(), extra.begin(), extra.end());
        AppRun r = runApp(args, {}, 240);
        ASSERT_FALSE(r.timedOut) << r.output;
        ASSERT_EQ(r.exitCode, 0) << r.output;
        centres.clear();
        std::ifstream in(dir / "ui.jsonl");
        for (std::string line; std::getline(in, line);) {
            engine::Json j = engine::Json::parse(line);
            const auto& rc = j["rect"];
            centres[j["path"].get<std::string>()] = {rc[0].get<float>() + rc[2].get<float>() / 2, rc[1].get<float>() + rc[3].get<float>() / 2};
        }
    }
    engine::Json save() { return engine::Json::parse(readFile(dir / "data" / "save.json")); }
};

const std::string kTile = "Shop/Panel/Pages/Page1/Grid/TileTemplate";  // copies keep the template's name

}  // namespace

// Buying as a player does: open the shop from the home screen, pick the SPOOL tab, select the
// second spool, buy it with exactly its price. The next level's spool wears it.
TEST(ShopClickThrough, BuyingWithExactlyThePriceOwnsAndEquipsTheItem) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    Session s("fd_shop_click");
    s.startWith(50);  // the price of the second spool
    s.run();
    s.tap("Menus/Screens/main/Entries/BtnShop");
    s.run();
    s.tap("Shop/Panel/TabRow/Tab1");
    s.run();
    ASSERT_GE(s.centres.count(kTile), 1u);
    // The tiles share a path; the dump lists them in order, so find the second by its position.
    std::vector<std::pair<float, float>> tiles;
    std::ifstream in(s.dir / "ui.jsonl");
    for (std::string line; std::getline(in, line);) {
        engine::Json j = engine::Json::parse(line);
        if (j["path"] == kTile) tiles.push_back({j["rect"][0].get<float>() + 150, j["rect"][1].get<float>() + 150});
    }
    ASSERT_GE(tiles.size(), 6u);
    s.centres["tile1"] = tiles[1];
    s.tap("tile1");
    s.run();
    ASSERT_TRUE(s.centres.count("Shop/Panel/Header/BtnBuy"));
    s.tap("Shop/Panel/Header/BtnBuy");
    s.run();
    engine::Json save = s.save();
    EXPECT_EQ(save["game_manager"]["num_coins"], 0);
    EXPECT_EQ(save["shop_manager"]["unlocked_items"], engine::Json::array({"spools_1"}));
    EXPECT_EQ(save["shop_manager"]["category_defaults"]["1"], "spools_1");
}

TEST(ShopClickThrough, OneCoinShortOpensTheStoreAndBuysNothing) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    Session s("fd_shop_short");
    s.startWith(49);
    s.run();
    s.tap("Menus/Screens/main/Entries/BtnShop");
    s.run();
    s.tap("Shop/Panel/TabRow/Tab1");
    s.run();
    std::vector<std::pair<float, float>> tiles;
    std::ifstream in(s.dir / "ui.jsonl");
    for (std::string line; std::getline(in, line);) {
        engine::Json j = engine::Json::parse(line);
        if (j["path"] == kTile) tiles.push_back({j["rect"][0].get<float>() + 150, j["rect"][1].get<float>() + 150});
    }
    ASSERT_GE(tiles.size(), 2u);
    s.centres["tile1"] = tiles[1];
    s.tap("tile1");
    s.run();
    s.tap("Shop/Panel/Header/BtnBuy", 10);
    s.run();
    EXPECT_TRUE(s.centres.count("Popups/store/Box/BtnClose")) << "the store did not open";
    engine::Json save = s.save();
    EXPECT_EQ(save["game_manager"]["num_coins"], 49);
    EXPECT_EQ(save["shop_manager"]["unlocked_items"], engine::Json::array());
}
