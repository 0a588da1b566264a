// Steering as a player's hand does it, through the real main scene: the pointer moves of an input
// script (whole screen pixels, steady paces, holding still) and how far the head of the stack
// travels sideways. The head must travel as far as the finger did (scaled) and stand still once
// the finger does, at any pace and in any window size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/MainCamera.h"
#include "game/runner/RootController.h"
#include "support/FirstStart.h"

namespace {

struct FreshData {
    std::filesystem::path path;
    FreshData() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("fd_steer_" + std::to_string(rd()) + std::to_string(rd()));
        answerFirstStart(path);
        engine::App::setPersistentDataPath(path.string());
    }
    ~FreshData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One hand: the sideways pointer move of each frame in pixels of a screen `screen` big (the hand
// holds still after its last move).
struct Hand {
    const char* what;
    std::vector<float> moves;
    engine::Vec2 screen{1080, 1920};
};

std::vector<float> steady(float px, int frames) { return std::vector<float>(static_cast<size_t>(frames), px); }
std::vector<float> then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the head did: its sideways travel (world x) after each frame from the first sideways move
// on, and the spool's screen x (reference pixels) before the moves and at the end.
struct Travel {
    std::vector<float> x;
    float perPixel = 0;  // head travel per reference pixel of finger travel
    float band = 0;
    float screenBefore = NAN, screenAfter = NAN;
    bool started = false;
};

float spoolScreenX(game::RootController& runner) {
    engine::Camera* camera = game::mainCamera();
    return camera ? camera->worldToScreenPoint(runner.rootObject->transform().position()).x : NAN;
}

// Plays the first level from an input script written the way `--input` takes it: press, a drag
// straight up the screen (the run starts, nothing sideways), then the hand's moves, then 60 frames
// of holding still.
Travel play(const Hand& hand) {
    FreshData data;
    Travel t;
    game::HeadlessSession session;
    if (!session.loadMainScene()) return t;
    session.world().input.screenSize = hand.screen;
    int started = 0;
    game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED,
                                       game::EventListener(&started, "steer", [&](game::EventParam&) { ++started; }));
    session.runUntil([&] { return started > 0; }, 2);
    session.frames(30);
    // Script coordinates are reference pixels, scaled to the screen; a hand's pixels are the
    // screen's, so each move is written as the reference distance it becomes.
    const float toReference = 1080.0f / hand.screen.x;
    std::ostringstream script;
    const long long first = session.world().time.frameCount + 1;
    float x = 540, y = 500;
    script << "{\"frame\":" << first << ",\"pointer\":\"down\",\"x\":" << x << ",\"y\":" << y << "}\n";
    script << "{\"frame\":" << first + 1 << ",\"pointer\":\"move\",\"x\":" << x << ",\"y\":" << (y += 60) << "}\n";
    for (size_t i = 0; i < hand.moves.size(); ++i) {
        x += hand.moves[i] * toReference;
        script << "{\"frame\":" << first + 2 + static_cast<long long>(i) << ",\"pointer\":\"move\",\"x\":" << x << ",\"y\":" << y
               << "}\n";
    }
    engine::InputScript input;
    std::string error;
    if (!input.parse(script.str(), "hand", error)) {
        ADD_FAILURE() << error;
        return t;
    }
    auto frame = [&] {
        input.feed(session.world().time.frameCount + 1, session.world().input);
        session.frame();
    };
    frame();
    frame();
    game::RootController* runner = session.runner();
    if (!runner || !runner->gameStarted) return t;
    t.started = true;
    t.band = runner->xOffset;
    t.perPixel = runner->horizontalSpeed;
    const float x0 = runner->rootObject->transform().position().x;
    t.screenBefore = spoolScreenX(*runner);
    for (size_t f = 0; f < hand.moves.size() + 60; ++f) {
        frame();
        t.x.push_back(runner->rootObject->transform().position().x - x0);
    }
    t.screenAfter = spoolScreenX(*runner);
    return t;
}

// The finger's sideways travel in reference pixels after each frame.
std::vector<float> fingerTravel(const Hand& hand) {
    std::vector<float> out;
    float sum = 0;
    for (size_t f = 0; f < hand.moves.size() + 60; ++f) {
        if (f < hand.moves.size()) sum += hand.moves[f] * 1080.0f / hand.screen.x;
        out.push_back(sum);
    }
    return out;
}

void expectFollowsTheHand(const Hand& hand) {
    const Travel t = play(hand);
    ASSERT_TRUE(t.started) << hand.what;
    ASSERT_GT(t.perPixel, 0) << hand.what;
    const std::vector<float> finger = fingerTravel(hand);
    const size_t last = hand.moves.size() - 1;
    // A move reaches the head at the next physics step: within two frames of the hand.
    for (size_t f = 2; f < t.x.size(); ++f) {
        const float lo = std::min({finger[f - 2], finger[f - 1], finger[f]}) * t.perPixel;
        const float hi = std::max({finger[f - 2], finger[f - 1], finger[f]}) * t.perPixel;
        EXPECT_GE(t.x[f], lo - 1e-4f) << hand.what << ", frame " << f;
        EXPECT_LE(t.x[f], hi + 1e-4f) << hand.what << ", frame " << f;
    }
    // Once the hand is still the head stands where the finger took it, and stays there.
    const float expected = finger.back() * t.perPixel;
    EXPECT_NEAR(t.x[last + 3], expected, 1e-4f) << hand.what;
    EXPECT_NEAR(t.x.back(), expected, 1e-4f) << hand.what;
    std::printf("| %-52s | finger %7.1f px | head %6.3f | spool screen x %6.1f -> %6.1f |\n", hand.what, finger.back(), t.x.back(),
                t.screenBefore, t.screenAfter);
}

}  // namespace

TEST(Steering, TheHeadTravelsAsFarAsTheFingerAndStopsWithIt) {
    std::vector<float> backAndForth = then(then(steady(8, 20), steady(-8, 30)), steady(4, 10));
    const Hand hands[] = {
        {"one move of 2 px, then still", {2}},
        {"one move of 8 px, then still", {8}},
        {"one move of 16 px, then still", {16}},
        {"one move of 32 px, then still", {32}},
        {"one move of 64 px to the left, then still", {-64}},
        {"steady 1 px a frame for 30 frames", steady(1, 30)},
        {"steady 2 px a frame for 30 frames", steady(2, 30)},
        {"steady 4 px a frame for 30 frames", steady(4, 30)},
        {"steady 8 px a frame for 30 frames", steady(8, 30)},
        {"back and forth: 8 right x20, 8 left x30, 4 right x10", backAndForth},
        {"540-wide window: 1 px a frame for 60 frames", steady(1, 60), {540, 960}},
        {"540-wide window: 2 px steps for 40 frames", steady(2, 40), {540, 960}},
        {"540-wide window: 2 px steps left, pausing between", then(then(steady(-2, 10), steady(0, 10)), steady(-2, 10)), {540, 960}},
        {"landscape column 608x1080: 3 px a frame for 30 frames", steady(3, 30), {608, 1080}},
    };
    for (const Hand& hand : hands) expectFollowsTheHand(hand);
}

TEST(Steering, TwiceThePaceTravelsTwiceAsFar) {
    const Travel slow = play({"steady 1 px a frame", steady(1, 30)});
    const Travel fast = play({"steady 2 px a frame", steady(2, 30)});
    ASSERT_TRUE(slow.started && fast.started);
    EXPECT_GT(slow.x.back(), 0.1f);
    EXPECT_NEAR(fast.x.back(), 2 * slow.x.back(), 1e-4f);
}

TEST(Steering, HalfTheScreenWidthCarriesTheHeadAcrossTheBand) {
    // From the middle of the band: a quarter of the screen reaches its edge, and the head stays
    // inside the band however far the finger goes.
    const Travel quarter = play({"270 px to the right", steady(9, 30)});
    ASSERT_TRUE(quarter.started);
    EXPECT_NEAR(quarter.x.back(), quarter.band, 0.3f);
    const Travel beyond = play({"600 px to the left", steady(-20, 30)});
    ASSERT_TRUE(beyond.started);
    EXPECT_NEAR(beyond.x.back(), -beyond.band, 1e-4f);
    // Back from the edge the head moves at once: what was pushed beyond the band is not owed.
    const Travel back = play({"600 px left, then 100 px right", then(steady(-20, 30), steady(10, 10))});
    ASSERT_TRUE(back.started);
    EXPECT_NEAR(back.x.back(), -back.band + 100 * back.perPixel, 1e-4f);
}
