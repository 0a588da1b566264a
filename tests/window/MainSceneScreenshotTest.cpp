// The game as a player sees it: fabricdash draws the main scene in a window on a virtual display
// (and offscreen in a headless run), writes a screenshot, and the picture shows both the 3D view
// and the UI: not one flat colour, and ink inside the rectangle of every text the UI shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "support/Files.h"
#include "window/AppRunner.h"
#include "window/PngReader.h"
#include "window/XvfbServer.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kFrame = 60;

struct TextBox {
    std::string text;
    Rect screen;
};

// The texts the main scene shows after kFrame frames on a screen of this size, and the screen
// rectangles of everything the UI draws.
void uiLayout(Vec2 screen, const std::string& dataDir, std::vector<TextBox>& texts, std::vector<Rect>& uiRects) {
    App::setPersistentDataPath(dataDir);
    World world;
    world.input.screenSize = screen;
    world.input.safeArea = {0, 0, screen.x, screen.y};
    Random::seed(1);
    ASSERT_TRUE(world.scenes.loadScene("MainScene"));
    for (int i = 0; i < kFrame; ++i) world.frame(1.0f / 60.0f);
    UiDrawList list;
    list.build();
    for (const UiDrawItem& item : list.items()) {
        Vec2 mn(1e9f), mx(-1e9f);
        for (const Vec2& c : item.screenCorners) {
            mn = glm::min(mn, c);
            mx = glm::max(mx, c);
        }
        Rect r = Rect::fromMinMax(mn, mx).intersect(Rect(0, 0, screen.x, screen.y));
        if (r.empty()) continue;
        if (item.kind == UiDrawItem::Kind::SoftMask) continue;  // a full-screen dim says nothing of the 3D
        // Nor does a modal popup's see-through dim layer over the whole screen (the consent card's).
        if (item.kind != UiDrawItem::Kind::Text && r.width >= screen.x - 1 && r.height >= screen.y - 1 && item.color.a < 0.6f) continue;
        uiRects.push_back(r);
        // A text hidden under a (nearly) opaque panel drawn after it (a popup's card) shows no ink.
        if (item.kind != UiDrawItem::Kind::Text && item.color.a > 0.9f)
            texts.erase(std::remove_if(texts.begin(), texts.end(), [&](const TextBox& t) { return r.contains(t.screen.min()) && r.contains(t.screen.max()); }), texts.end());
        if (item.kind == UiDrawItem::Kind::Text) {
            std::string s;
            for (auto& run : *item.runs) s += run.text;
            if (s.find_first_not_of(" \n") != std::string::npos && item.color.a > 0.05f) texts.push_back({s, r});
        }
    }
    world.applicationQuit();
}

// Quantised colour of a pixel (rows from the top in the file; y from the bottom here).
int colourKey(const Bitmap& img, int x, int y) {
    const uint8_t* p = img.pixel(x, img.height - 1 - y);
    return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
}

void checkPicture(const std::string& png, Vec2 screen, const std::string& dataDir) {
    Bitmap img;
    ASSERT_TRUE(readPng(png, img)) << png;
    ASSERT_EQ(img.width, int(screen.x));
    ASSERT_EQ(img.height, int(screen.y));
    std::vector<TextBox> texts;
    std::vector<Rect> uiRects;
    uiLayout(screen, dataDir, texts, uiRects);

    // The 3D view: the pixels no UI element covers are not one flat colour.
    std::set<int> sceneColours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            bool underUi = std::any_of(uiRects.begin(), uiRects.end(), [&](const Rect& r) { return r.contains(p); });
            if (!underUi) sceneColours.insert(colourKey(img, x, y));
        }
    EXPECT_GE(sceneColours.size(), 12u) << "the 3D view looks flat";

    // The UI: every text it shows has ink: more than one colour inside its rectangle.
    ASSERT_FALSE(texts.empty()) << "the main scene shows no text";
    for (const TextBox& t : texts) {
        std::set<int> colours;
        for (int y = int(t.screen.y); y < int(t.screen.yMax()); ++y)
            for (int x = int(t.screen.x); x < int(t.screen.xMax()); ++x) colours.insert(colourKey(img, x, y));
        EXPECT_GE(colours.size(), 3u) << "no ink where \"" << t.text << "\" should be";
    }
}

struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name) : path(fs::temp_directory_path() / (name + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(MainSceneScreenshot, InAWindowOnAVirtualDisplay) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    std::string why;
    std::string display = XvfbServer::display(why);
    if (display.empty()) {
        const char* own = std::getenv("DISPLAY");
        if (!own || !*own) GTEST_SKIP() << "no display: " << why;
        display = own;
    }
    TempDir dir("fd_window_shot");
    std::string png = (dir.path / "window.png").string();
    AppRun run = runApp({"--scene", "MainScene", "--window", "540x960", "--screenshot", png, "--screenshot-frame", std::to_string(kFrame),
                         "--data-dir", (dir.path / "data").string(), "--content", App::contentDir()},
                        {"DISPLAY=" + display}, 180);
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A window under Xvfb has as many pixels as points.
    checkPicture(png, {540, 960}, (dir.path / "check").string());
}

TEST(MainSceneScreenshot, HeadlessOffscreen) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    std::string display;
    if (const char* own = std::getenv("DISPLAY")) display = own;
    TempDir dir("fd_headless_shot");
    std::string png = (dir.path / "headless.png").string();
    std::vector<std::string> env;
    AppRun run = runApp({"--scene", "MainScene", "--headless", "--screenshot", png, "--screenshot-frame", std::to_string(kFrame), "--data-dir",
                         (dir.path / "data").string(), "--content", App::contentDir()},
                        env, 180);
    ASSERT_FALSE(run.timedOut) << run.output;
    if (run.exitCode == 3) GTEST_SKIP() << "no offscreen context: " << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    checkPicture(png, {1080, 1920}, (dir.path / "check").string());
}

// A headless screenshot draws only the frame it captures; the game must not depend on drawing, nor
// the picture on what earlier frames drew (the glyph atlas, texture caches). The same run with
// --stats draws every frame: both pictures are the same file, byte for byte. The frame is taken in
// a running level with texts moving and scaling (the "+1" of each pick-up) and the consent card.
TEST(MainSceneScreenshot, HeadlessFrameIsTheSameWhetherTheFramesBeforeItWereDrawnOrNot) {
    if (appPath().empty()) GTEST_SKIP() << "fabricdash is not built next to the tests";
    TempDir dir("fd_undrawn_shot");
    const fs::path script = dir.path / "drag.jsonl";
    {
        std::ofstream out(script);
        out << "{\"frame\":20,\"pointer\":\"down\",\"x\":540,\"y\":500}\n"
               "{\"frame\":21,\"pointer\":\"move\",\"x\":540,\"y\":540}\n"
               "{\"frame\":30,\"pointer\":\"move\",\"x\":540,\"y\":700}\n"
               "{\"frame\":40,\"pointer\":\"move\",\"x\":600,\"y\":700}\n"
               "{\"frame\":60,\"pointer\":\"move\",\"x\":480,\"y\":700}\n"
               "{\"frame\":80,\"pointer\":\"move\",\"x\":560,\"y\":700}\n"
               "{\"frame\":100,\"pointer\":\"move\",\"x\":500,\"y\":700}\n";
    }
    auto shot = [&](const std::string& name, bool everyFrame) {
        const std::string png = (dir.path / (name + ".png")).string();
        std::vector<std::string> args{"--scene", "MainScene", "--headless", "--input", script.string(), "--frames", "125",
                                      "--screenshot", png, "--screenshot-frame", "120", "--seed", "1",
                                      "--data-dir", (dir.path / name).string(), "--content", App::contentDir()};
        if (everyFrame) args.push_back("--stats");
        AppRun run = runApp(args, {}, 300);
        EXPECT_FALSE(run.timedOut) << run.output;
        if (run.exitCode == 3) return std::string("no offscreen context");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (everyFrame) EXPECT_NE(run.output.find("stats total: 120 frames"), std::string::npos) << run.output;
        return png;
    };
    const std::string drawn = shot("drawn", true);
    if (drawn == "no offscreen context") GTEST_SKIP() << drawn;
    const std::string undrawn = shot("undrawn", false);
    const std::string a = readFile(drawn), b = readFile(undrawn);
    ASSERT_GT(a.size(), 10000u);
    EXPECT_TRUE(a == b) << "frame 120 differs when the frames before it were not drawn";
}
