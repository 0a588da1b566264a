// Scripted drags through the real main scene: how far the head of the stack travels sideways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/runner/HeadlessSession.h"
#include "game/runner/RootController.h"

namespace {

struct FreshData {
    std::filesystem::path path;
    FreshData() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("fd_steer_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        // The consent question answered: its card takes every touch until then.
        std::ofstream(path / "save.json") << R"({"mobile_ads_manager":{"ads_removed":false,"consent_status":1}})";
        engine::App::setPersistentDataPath(path.string());
    }
    ~FreshData() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One scripted drag: the sideways pointer move of each frame in reference pixels (the script
// holds still after its last move), on a screen `scale` times the reference size.
struct Drag {
    const char* what;
    std::vector<float> moves;
    float scale = 1;
    // Sideways travel of the head (world x) 0.5 s and 1.5 s after the first sideways move.
    float atHalf, atOneAndHalf;
};

std::vector<float> steady(float px, int frames) { return std::vector<float>(static_cast<size_t>(frames), px); }

// Runs the first level: press, start the drag straight up the screen, then the sideways moves.
std::pair<float, float> travel(const Drag& d, float& band) {
    FreshData data;
    game::HeadlessSession session;
    if (!session.loadMainScene()) return {NAN, NAN};
    session.world().input.screenSize = engine::Vec2(1080, 1920) * d.scale;
    int started = 0;
    game::EventManager::StartListening(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED,
                                       game::EventListener(&started, "steer", [&](game::EventParam&) { ++started; }));
    session.runUntil([&] { return started > 0; }, 2);
    session.frames(30);
    engine::Vec2 at = engine::Vec2(540, 500) * d.scale;
    session.pointerDown(at);
    session.frame();
    at.y += 60 * d.scale;
    session.pointerMove(at);
    session.frame();
    game::RootController* runner = session.runner();
    if (!runner || !runner->gameStarted) return {NAN, NAN};
    band = runner->xOffset;
    const float x0 = runner->rootObject->transform().position().x;
    std::pair<float, float> seen{NAN, NAN};
    for (int f = 1; f <= 90; ++f) {
        if (static_cast<size_t>(f) <= d.moves.size()) {
            at.x += d.moves[static_cast<size_t>(f) - 1] * d.scale;
            session.pointerMove(at);
        }
        session.frame();
        const float x = runner->rootObject->transform().position().x - x0;
        if (f == 30) seen.first = x;
        if (f == 90) seen.second = x;
    }
    return seen;
}

}  // namespace

TEST(Steering, ScriptedDragsMoveTheHeadTheWayAndAtThePaceOfTheDrag) {
    std::vector<float> tenSteps = steady(10, 5);
    std::vector<float> slowingDown = steady(10, 10);
    for (float px : {6.0f, 4.0f, 2.0f}) slowingDown.push_back(px);
    const Drag drags[] = {
        // A creeping drag nudges the head once per new delta.
        {"steady 1 px a frame", steady(1, 90), 1, 0.03f, 0.03f},
        // Any faster drag slides it the drag's way at the clamped rate, to the band's edge.
        {"steady 4 px a frame", steady(4, 90), 1, 1.8f, 2.6f},
        {"steady 10 px a frame", steady(10, 90), 1, 1.8f, 2.6f},
        {"steady 30 px a frame", steady(30, 90), 1, 1.8f, 2.6f},
        {"steady 6 px a frame to the left", steady(-6, 90), 1, -1.8f, -2.6f},
        {"steady 6 px a frame to the left, half-size screen", steady(-6, 90), 0.5f, -1.8f, -2.6f},
        // A flick and the same distance in steps slide alike; holding still keeps the last delta.
        {"50 px flick, then still", {50}, 1, 1.8f, 2.6f},
        {"50 px in 10 px steps, then still", tenSteps, 1, 1.8f, 2.6f},
        // A drag that slows down before the finger stops ends on a delta within the clamp.
        {"10 px a frame for 10 frames, slowing to 2 px, then still", slowingDown, 1, 0.81f, 0.81f},
    };
    for (const Drag& d : drags) {
        float band = 0;
        const auto [half, oneAndHalf] = travel(d, band);
        std::printf("| %-58s | %6.2f | %6.2f |\n", d.what, half, oneAndHalf);
        EXPECT_NEAR(half, d.atHalf, 0.1f) << d.what;
        EXPECT_NEAR(oneAndHalf, d.atOneAndHalf, 0.1f) << d.what;
        EXPECT_LE(std::fabs(oneAndHalf), band + 1e-4f) << d.what;
    }
}
