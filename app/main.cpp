// fabricdash: play in a window, or run headless (tests, autoplay, benchmarks).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/GameStart.h"
#include "app/HeadlessDrawing.h"
#include "app/Options.h"
#include "app/WindowedRun.h"
#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "game/runner/AutoplayBot.h"

namespace {

int runHeadless(const Options& o) {
    engine::World world;
    world.headless = true;
    engine::Random::seed(o.seed);
    if (!o.utc.empty()) engine::Clock::startAt(o.utc);
    engine::InputScript script;
    if (!o.input.empty()) {
        std::string error;
        if (!script.load(o.input, error)) {
            engine::Log::error(error);
            return 2;
        }
    }
    HeadlessDrawing drawing;
    if (int rc = drawing.open(world, o)) return rc;
    if (!startGame(world)) return 1;
    const float dt = 1.0f / 60.0f;
    long long limit = drawing.lastFrame(o.frames > 0 ? o.frames : 600);
    for (long long f = 1; f <= limit && !world.quitRequested(); ++f) {
        script.feed(f, world.input);
        if (!drawing.frame(world, dt)) break;
    }
    world.applicationQuit();
    return drawing.finish(world);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Fabric Dash: a dress runner. Without options it opens a window and plays."};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, on a fixed time step");
    cli.add_option("--frames", o.frames, "Headless: number of frames of 1/60 s to run");
    cli.add_option("--input", o.input, "Headless: input script (JSON Lines, one event a line)");
    cli.add_flag("--autoplay", o.autoplay, "Play with the built-in bot (always headless)");
    cli.add_option("--levels", o.levels, "With --autoplay: number of levels to play");
    cli.add_option("--record", o.record, "With --autoplay: write the bot's pointer input as an input script");
    cli.add_option("--data-dir", o.dataDir, "Folder of the save document and analytics log");
    cli.add_option("--seed", o.seed, "Seed of the game's randomness");
    cli.add_option("--utc", o.utc, "Headless: start the wall clock at this moment (2026-12-23T10:00:00Z)");
    cli.add_option("--log", o.logFile, "Also write the log to this file");
    cli.add_option("--content", o.content, "Content folder (default: next to the binary, then the source tree)");
    cli.add_option("--window", o.window, "Window size WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of frame --screenshot-frame and exit");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame to capture with --screenshot");
    cli.add_flag("--stats", o.stats, "Print frame CPU time and draw calls");
    CLI11_PARSE(cli, argc, argv);

    engine::App::setExecutablePath(argv[0]);
    if (!o.content.empty()) engine::App::setContentDir(o.content);
    if (!o.dataDir.empty()) engine::App::setPersistentDataPath(o.dataDir);
    if (!o.logFile.empty() && !engine::Log::setFile(o.logFile)) {
        std::fprintf(stderr, "cannot open log file %s\n", o.logFile.c_str());
        return 2;
    }
    if (!o.utc.empty()) {
        int64_t ms;
        if (!engine::Clock::parseIso(o.utc, ms)) {
            std::fprintf(stderr, "--utc expects a moment like 2026-12-23T10:00:00Z\n");
            return 2;
        }
    }
    // The bot plays on the fixed time step of a headless run.
    if (!o.headless && !o.autoplay) return runWindowed(o);
    engine::App::setHeadless(true);
    if (o.autoplay) {
        engine::Random::seed(o.seed);
        if (!o.utc.empty()) engine::Clock::startAt(o.utc);
        std::FILE* record = nullptr;
        if (!o.record.empty() && !(record = std::fopen(o.record.c_str(), "w"))) {
            std::fprintf(stderr, "--record: cannot write %s\n", o.record.c_str());
            return 2;
        }
        const int rc = game::AutoplayBot::runCommandLine(o.levels, stdout, record);
        if (record) std::fclose(record);
        return rc;
    }
    return runHeadless(o);
}
