// The menus through the fabricdash binary: the back key on the home screen ends the run with the
// game saved, --dump-ui and --safe-area, and a screen swiping in, seen in a window frame by frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "support/ProbeMenus.h"
#include "window/AppRunner.h"
#include "window/PngReader.h"
#include "window/XvfbServer.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

// Scratch directory owned by one test. The process id in its name keeps test processes running at
// the same time apart, and the constructor clears whatever an earlier run left under the same
// name. The destructor deletes the tree, so paths from file() are good only while the RunDir
// lives.
struct RunDir {
    fs::path path;
    explicit RunDir(const std::string& name) : path(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
        answerFirstStart(path / "data");
    }
    ~RunDir() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
};

// Expects one JSON document per line. A file that cannot be opened gives an empty vector, the same
// as an empty dump, so callers have to check for content themselves.
std::vector<Json> readDump(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

// The first match wins when several elements share a path. Without a match the answer is a null
// Json, which callers can tell from an element with is_object().
Json element(const std::vector<Json>& dump, const std::string& path) {
    for (auto& e : dump)
        if (e["path"] == path) return e;
    return nullptr;
}

}  // namespace

TEST(MenuRun, TheBackKeyOnTheHomeScreenEndsTheRunWithTheGameSaved) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    RunDir dir("fd_menu_quit");
    // One event per line: the press lands at frame 40 and the release at 41, early in a run that
    // may last 100000 frames.
    dir.write("keys.jsonl", R"({"frame":40,"key":"escape","action":"down"})" "\n" R"({"frame":41,"key":"escape","action":"up"})" "\n");
    AppRun run = runApp({"--scene", "MainScene", "--headless", "--frames", "100000", "--input", dir.file("keys.jsonl"), "--data-dir", dir.file("data"),
                         "--dump-ui", dir.file("ui.jsonl"), "--content", engine::App::contentDir()},
                        {}, 120);
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // A run that merely used up its frames would also exit with 0, so this log line is what ties
    // the end of the run to the back key.
    EXPECT_NE(readFile(dir.file("data/fabricdash.log")).find("[ScreenController] Back on the home screen: quitting"), std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(dir.file("data/save.json")));

    // The dump: every line has the documented members, in order.
    std::vector<Json> dump = readDump(dir.file("ui.jsonl"));
    ASSERT_FALSE(dump.empty());
    for (auto& e : dump) {
        // Collected in iteration order, so the comparison below fails on a missing or extra member
        // and also on members in another order.
        std::vector<std::string> keys;
        for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"path", "name", "type", "rect", "interactable", "raycast", "text"})) << e.dump();
        EXPECT_EQ(e["rect"].size(), 4u);
    }
    Json tap = element(dump, "Menus/Screens/main/TapArea");
    // Stops the test here if the element is absent, before members are read from a null value.
    ASSERT_TRUE(tap.is_object());
    EXPECT_EQ(tap["type"], "Button");
    EXPECT_EQ(tap["text"], "DRAG TO PLAY");
    // A rect is x, y, width, height: the tap area covers the whole 1080x1920 screen.
    EXPECT_EQ(tap["rect"], Json::parse("[0.0,0.0,1080.0,1920.0]"));
}

// The second and fourth insets both come off the height, 1920 - 120 - 80 = 1720, and the fourth is
// where the rect starts, y = 80. The screen and the safe area element must agree on it.
TEST(MenuRun, SafeAreaInsetsFitTheScreensAndBadOnesAreRefused) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    RunDir dir("fd_menu_safe");
    AppRun run = runApp({"--scene", "MainScene", "--headless", "--frames", "20", "--safe-area", "0,120,0,80", "--data-dir", dir.file("data"), "--dump-ui",
                         dir.file("ui.jsonl"), "--content", engine::App::contentDir()},
                        {}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<Json> dump = readDump(dir.file("ui.jsonl"));
    EXPECT_EQ(element(dump, "Menus/Screens/main")["rect"], Json::parse("[0.0,80.0,1080.0,1720.0]"));
    EXPECT_EQ(element(dump, "Menus/SafeArea")["rect"], Json::parse("[0.0,80.0,1080.0,1720.0]"));

    // In turn: too few numbers, a negative one, insets that together exceed the height (1000 +
    // 1000 against 1920), no numbers at all, too many, and a stray character after the last
    // number. Each must end the run with exit code 2 and a message that names the option.
    for (const char* bad : {"1,2,3", "-1,0,0,0", "0,1000,0,1000", "a,b,c,d", "0,0,0,0,0", "10,10,10,10x"}) {
        AppRun refused = runApp({"--scene", "MainScene", "--headless", "--frames", "2", "--safe-area", bad, "--data-dir", dir.file("data")}, {}, 60);
        EXPECT_EQ(refused.exitCode, 2) << bad << ": " << refused.output;
        EXPECT_NE(refused.output.find("--safe-area"), std::string::npos) << refused.output;
    }
}

// Works in two stages: a headless run dumps the UI to find the button to tap, then windowed runs
// replay that tap and take a screenshot at a chosen frame. Every picture comes from its own
// process started from the beginning, so no check depends on how far an earlier run got.
TEST(MenuRun, AScreenSwipingInShowsMidWayInAWindow) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    std::string why;
    std::string display = XvfbServer::display(why);
    if (display.empty()) GTEST_SKIP() << "no virtual display: " << why;
    ProbeMenus probes(3.0f);  // long enough to be caught mid-way by a slow window
    RunDir dir("fd_menu_swipe");
    // Where the probe screen's entry is, from a headless dump.
    answerFirstStart(dir.path / "data0");
    AppRun first = runApp({"--scene", "MainScene", "--headless", "--frames", "20", "--data-dir", dir.file("data0"), "--dump-ui", dir.file("ui.jsonl"), "--content",
                           probes.dir},
                          {}, 120);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    Json entry = element(readDump(dir.file("ui.jsonl")), "Menus/Screens/main/Entries/BtnProbeScreen");
    ASSERT_TRUE(entry.is_object());
    // Centre of the entry from x, y, width, height: a rect of 100, 200, 300, 80 would give the
    // point 250, 240.
    float x = entry["rect"][0].get<float>() + entry["rect"][2].get<float>() / 2;
    float y = entry["rect"][1].get<float>() + entry["rect"][3].get<float>() / 2;
    dir.write("tap.jsonl", "{\"frame\":30,\"pointer\":\"down\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}\n" +
                               "{\"frame\":31,\"pointer\":\"up\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}\n");

    // Share of a row near the bottom of the picture covered by the probe screen's blue (#3050C0).
    auto blueShare = [&](int frame) {
        // The frame number goes into the picture's name and the data folder's, so nothing saved by
        // one run is loaded by the next.
        std::string png = dir.file("f" + std::to_string(frame) + ".png");
        answerFirstStart(dir.path / ("data" + std::to_string(frame)));
        AppRun run = runApp({"--scene", "MainScene", "--window", "270x480", "--input", dir.file("tap.jsonl"), "--screenshot", png, "--screenshot-frame",
                             std::to_string(frame), "--data-dir", dir.file("data" + std::to_string(frame)), "--content", probes.dir},
                            {"DISPLAY=" + display}, 120);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        engine::Bitmap b;
        if (!readPng(png, b)) return -1.0f;
        // Integer arithmetic: a picture 480 pixels high is sampled at row 432.
        int row = b.height * 9 / 10, blue = 0;
        for (int px = 0; px < b.width; ++px) {
            const uint8_t* p = b.pixel(px, row);
            // Each channel may be up to 13 off, so red passes from 35 to 61 around 0x30 = 48. The
            // bytes are promoted to int before the subtraction, so a darker pixel gives a negative
            // difference and does not wrap around.
            if (std::abs(p[0] - 0x30) < 14 && std::abs(p[1] - 0x50) < 14 && std::abs(p[2] - 0xC0) < 14) ++blue;
        }
        // The cast comes before the division; dividing two ints would leave only 0 or 1.
        return static_cast<float>(blue) / b.width;
    };
    // The press is at frame 30, so this is the baseline: the home screen itself must have almost
    // none of the blue in the sampled row, or the later shares would prove nothing.
    EXPECT_LT(blueShare(28), 0.02f);  // before the tap
    bool midWay = false;
    // One of the two frames is enough, because how far the swipe has got by a given frame depends
    // on how fast the window draws. In a picture 270 pixels wide, mid-way means 14 to 256 blue
    // pixels.
    for (int frame : {36, 48}) {
        float share = blueShare(frame);
        if (share > 0.05f && share < 0.95f) midWay = true;
    }
    EXPECT_TRUE(midWay) << "no frame caught the screen on its way in";
    EXPECT_GT(blueShare(400), 0.95f);  // in place
}
