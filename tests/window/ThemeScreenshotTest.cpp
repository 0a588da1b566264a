/*
 * Runs the built game twice as a child process on one temporary data directory and compares a
 * single pixel of each screenshot with the expected theme colour. Between the runs the theme
 * record in the save is rewritten, so the second run can only learn of the new theme from disk.
 * ShotDir owns that directory for the whole test, and topBarColour turns one run into an RGB value
 * or a reason for its failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/App.h"
#include "support/FirstStart.h"
#include "window/AppRunner.h"
#include "window/PngReader.h"

namespace fs = std::filesystem;

namespace {

// The process id in the directory name keeps test processes running at the same time apart.
struct ShotDir {
    fs::path path;
    ShotDir() : path(fs::temp_directory_path() / ("fd_theme_shot" + std::to_string(getpid()))) {
        // A directory left behind under the same name would bring its old save along, so it is
        // emptied first.
        fs::remove_all(path);
        fs::create_directories(path / "data");
        answerFirstStart(path / "data");
    }
    ~ShotDir() {
        // The overload taking an error_code reports a failed removal without throwing, which
        // matters in a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string data() const { return (path / "data").string(); }
    // A save that cannot be opened reads as an empty string, so the searches in the test simply
    // find nothing.
    std::string saved() const {
        std::ifstream in(path / "data" / "save.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// The home screen's top bar, headless through the offscreen renderer: its colour (RGB).
bool topBarColour(ShotDir& dir, const std::string& name, int rgb[3], std::string& why) {
    const std::string png = (dir.path / (name + ".png")).string();
    AppRun run = runApp({"--scene", "MainScene", "--headless", "--screenshot", png, "--screenshot-frame", "30", "--data-dir", dir.data(), "--content",
                         engine::App::contentDir()},
                        {}, 180);
    // The exit code leads the text because the test looks at the start of it to decide between a
    // skip and a failure.
    if (run.timedOut || run.exitCode != 0) {
        why = "exit " + std::to_string(run.exitCode) + ": " + run.output;
        return false;
    }
    engine::Bitmap img;
    if (!readPng(png, img)) {
        why = "no picture";
        return false;
    }
    const uint8_t* p = img.pixel(40, 60);  // left end of the bar, rows from the top
    for (int i = 0; i < 3; ++i) rgb[i] = p[i];
    return true;
}

// Each channel may be off by at most 11, so an expected 0x5C (92) accepts 81 to 103.
bool near(const int rgb[3], int r, int g, int b) { return std::abs(rgb[0] - r) < 12 && std::abs(rgb[1] - g) < 12 && std::abs(rgb[2] - b) < 12; }

}  // namespace

// The active theme recolours the home screen, and the choice is kept across a restart.
TEST(ThemeScreenshot, TheActiveThemeColoursTheHomeScreenAndSurvivesARestart) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    ShotDir dir;
    int colour[3];
    std::string why;
    const bool shot = topBarColour(dir, "first", colour, why);
    // rfind with position 0 is a starts-with check, and the colon keeps codes such as 30 from
    // matching.
    if (!shot && why.rfind("exit 3:", 0) == 0) GTEST_SKIP() << "no offscreen context: " << why;
    ASSERT_TRUE(shot) << why;
    EXPECT_TRUE(near(colour, 0xFF, 0x5C, 0x8A)) << colour[0] << "," << colour[1] << "," << colour[2];

    // A player who unlocked and chose "Ocean" (the record as the game writes it).
    std::string text = dir.saved();
    const std::string from = R"("theme_manager":{"active_theme_index":0,"unlocked_themes":[]})";
    // Stops here when the record is missing, since replace would throw on npos.
    ASSERT_NE(text.find(from), std::string::npos) << text;
    text.replace(text.find(from), from.size(), R"("theme_manager":{"active_theme_index":1,"unlocked_themes":["Ocean"]})");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next run reads it.
    std::ofstream(dir.path / "data" / "save.json") << text;

    ASSERT_TRUE(topBarColour(dir, "second", colour, why)) << why;
    EXPECT_TRUE(near(colour, 0x2F, 0x80, 0xED)) << colour[0] << "," << colour[1] << "," << colour[2];
    EXPECT_NE(dir.saved().find(R"("theme_manager":{"active_theme_index":1,"unlocked_themes":["Ocean"]})"), std::string::npos);
}
