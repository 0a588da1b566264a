// fabricdash in a window on a virtual display: window size and fullscreen options, --stats.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "window/AppRunner.h"
#include "window/PngReader.h"
#include "window/XvfbServer.h"

namespace fs = std::filesystem;

namespace {

// The display to run on: our own Xvfb, else the one the tests run under.
std::string displayOrSkipReason(std::string& why) {
    std::string display = XvfbServer::display(why);
    if (display.empty())
        if (const char* own = std::getenv("DISPLAY"); own && *own) display = own;
    return display;
}

}  // namespace

TEST(WindowRun, WindowSizeFullscreenAndStats) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    std::string why;
    std::string display = displayOrSkipReason(why);
    if (display.empty()) GTEST_SKIP() << "no display: " << why;
    fs::path dir = fs::temp_directory_path() / ("fd_window_run" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        std::vector<std::string> args;
        int width, height;  // of the screenshot
    } cases[] = {
        {{"--window", "270x480"}, 270, 480},
        {{"--window", "480x270"}, 152, 270},  // landscape: the game's 9:16 column, bars beside it
        {{"--fullscreen"}, 1080, 1920},  // the whole virtual screen
    };
    for (const Case& c : cases) {
        std::string png = (dir / "shot.png").string();
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--screenshot", png, "--screenshot-frame", "5", "--stats", "--data-dir",
                                 (dir / "data").string(), "--content", engine::App::contentDir()});
        AppRun run = runApp(args, {"DISPLAY=" + display}, 120);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        engine::Bitmap img;
        ASSERT_TRUE(readPng(png, img));
        EXPECT_EQ(img.width, c.width) << c.args[0];
        EXPECT_EQ(img.height, c.height) << c.args[0];
        EXPECT_NE(run.output.find("stats total: 5 frames, cpu "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(" draw calls avg ("), std::string::npos) << run.output;
    }
    EXPECT_EQ(runApp({"--window", "big", "--data-dir", (dir / "data").string()}, {"DISPLAY=" + display}, 60).exitCode, 2);
    fs::remove_all(dir);
}

TEST(WindowRun, ClosingTheAppQuitsAndSaves) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    std::string why;
    std::string display = displayOrSkipReason(why);
    if (display.empty()) GTEST_SKIP() << "no display: " << why;
    fs::path dir = fs::temp_directory_path() / ("fd_window_quit" + std::to_string(getpid()));
    fs::remove_all(dir);
    // SDL turns the desktop's terminate request into its quit event, as closing the window does.
    // --verbose: the window's information line on the console says when it is up.
    AppRun run = runAppAndSignal({"--scene", "MainScene", "--verbose", "--data-dir", dir.string(), "--content", engine::App::contentDir()},
                                 {"DISPLAY=" + display}, 120, "[Window]", SIGTERM);
    EXPECT_FALSE(run.timedOut) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir / "save.json")) << run.output;
    fs::remove_all(dir);
}

// Without --seed every start takes a seed of its own, and --record writes the one it took, so the
// recording still plays the session again. The console stays free of the sound library's own lines.
std::string readLog(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WindowRun, AStartWithoutASeedRecordsASeedOfItsOwnEveryTime) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    std::string why;
    std::string display = displayOrSkipReason(why);
    if (display.empty()) GTEST_SKIP() << "no display: " << why;
    fs::path dir = fs::temp_directory_path() / ("fd_window_seed" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> seeds;
    for (int i = 0; i < 2; ++i) {
        const fs::path recording = dir / ("r" + std::to_string(i) + ".jsonl");
        AppRun run = runApp({"--window", "270x480", "--record", recording.string(), "--screenshot", (dir / "shot.png").string(),
                             "--screenshot-frame", "3", "--data-dir", (dir / ("data" + std::to_string(i))).string(), "--content",
                             engine::App::contentDir()},
                            {"DISPLAY=" + display}, 120);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("ALSA lib "), std::string::npos) << "the sound library's own lines reached the console\n" << run.output;
        EXPECT_NE(readLog(dir / ("data" + std::to_string(i)) / "fabricdash.log").find("[ALSA]"), std::string::npos)
            << "they belong in the log file";
        std::ifstream in(recording);
        std::string first;
        std::getline(in, first);
        ASSERT_EQ(first.rfind("{\"seed\":", 0), 0u) << first;
        seeds.push_back(first.substr(8, first.find(',') - 8));
    }
    EXPECT_NE(seeds[0], seeds[1]) << "two starts took the same seed " << seeds[0];
    fs::remove_all(dir);
}
