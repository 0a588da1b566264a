// fabricdash: play in a window, or run headless (tests, autoplay, benchmarks).
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <string>

#include "app/DataFolderLock.h"
#include "app/GameStart.h"
#include "app/HeadlessDrawing.h"
#include "app/Options.h"
#include "app/SessionRecorder.h"
#include "app/UiOptions.h"
#include "app/WindowedRun.h"
#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LogFile.h"
#include "engine/services/Localization.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/persistence/SaveManager.h"

namespace {

void onStopSignal(int) { engine::App::requestStop(); }

// SIGTERM, SIGINT and SIGHUP end a run as a quit does (saved), headless or in a window.
void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int runHeadless(const Options& o) {
    engine::World world;
    world.headless = true;
    engine::InputScript script;
    if (!o.input.empty()) {
        std::string error;
        if (!script.load(o.input, error)) {
            engine::Log::error(error);
            return 2;
        }
    }
    // A recorded session brings the seed and start time it ran with; the command line wins.
    engine::Random::seed(o.seedGiven || !script.hasSeed() ? o.seed : script.seed());
    const std::string utc = o.utc.empty() ? script.utc() : o.utc;
    if (!utc.empty() && !engine::Clock::startAt(utc)) {
        engine::Log::error(o.input + ": \"utc\" is not a moment like 2026-12-23T10:00:00Z: " + utc);
        return 2;
    }
    if (int rc = UiOptions::apply(o, world.input)) return rc;
    HeadlessDrawing drawing;
    if (int rc = drawing.open(world, o)) return rc;
    if (!startGame(world, o.scene)) return 1;
    const float dt = 1.0f / 60.0f;
    // Without --frames a recorded session runs to the frame it ended on, other runs 600 frames.
    long long limit = drawing.lastFrame(o.frames > 0 ? o.frames : script.endFrame() > 0 ? script.endFrame() : 600);
    for (long long f = 1; f <= limit && !world.quitRequested() && !world.scenes.loadFailed() && !engine::App::stopRequested(); ++f) {
        script.feed(f, world.input);
        if (!drawing.frame(world, dt)) break;
    }
    int dumped = UiOptions::finish(o, world);
    world.applicationQuit();
    int rc = drawing.finish(world);
    if (world.scenes.loadFailed()) return 1;
    return rc ? rc : dumped;
}

int run(const Options& o) {
    // The bot plays on the fixed time step of a headless run.
    if (!o.headless && !o.autoplay) return runWindowed(o);
    engine::App::setHeadless(true);
    if (o.autoplay) {
        engine::Random::seed(o.seed);
        // A recording pins the wall clock to its start time, as its replay will.
        const std::string utc = o.record.empty() ? o.utc : SessionRecorder::startTime(o.utc);
        if (!utc.empty()) engine::Clock::startAt(utc);
        std::FILE* record = nullptr;
        if (!o.record.empty()) {
            if (!(record = std::fopen(o.record.c_str(), "w"))) {
                std::fprintf(stderr, "fabricdash: --record: cannot write %s\n", o.record.c_str());
                return 2;
            }
            std::fprintf(record, "{\"seed\":%llu,\"utc\":\"%s\"}\n", static_cast<unsigned long long>(o.seed), utc.c_str());
        }
        // A terminal also gets a line a person reads; a pipe gets the JSON lines only.
        const bool terminal = isatty(fileno(stdout)) == 1;
        const auto hand = o.pilot == "human" ? game::BotPilot::Hand::Human : game::BotPilot::Hand::Bot;
        const int rc = game::AutoplayBot::runCommandLine(o.levels, stdout, record, o.scene, terminal, hand, o.seed);
        if (record) {
            // A recording that lost lines would replay a different run: say so and fail.
            const bool written = std::fflush(record) == 0 && !std::ferror(record);
            if (std::fclose(record) != 0 || !written) {
                std::fprintf(stderr, "fabricdash: --record: %s could not be written whole\n", o.record.c_str());
                return rc ? rc : 7;
            }
        }
        return rc;
    }
    return runHeadless(o);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int rc = parseOptions(argc, argv, o); rc >= 0) return rc;
    // The console shows what needs a look; the log file keeps everything.
    engine::Log::setMinimumStderrLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);

    engine::App::setExecutablePath(argv[0]);
    engine::App::setDevelopmentBuild(o.dev);
    if (!o.content.empty()) engine::App::setContentDir(o.content);
    if (!o.dataDir.empty()) engine::App::setPersistentDataPath(o.dataDir);
    if (!sceneExists(o.scene)) {
        std::fprintf(stderr, "fabricdash: --scene: there is no scene named \"%s\" (content/scenes/<name>.json)\n", o.scene.c_str());
        return 2;
    }
    DataFolderLock lock;
    std::string why;
    if (const DataFolderLock::Result held = lock.acquire(engine::App::persistentDataPath(), why);
        held != DataFolderLock::Result::Held) {
        std::fprintf(stderr, "fabricdash: %s\n", why.c_str());
        return held == DataFolderLock::Result::OtherInstance ? 4 : 6;
    }
    // Temporary files of writes cut short by a kill: nobody else writes here while the lock is held.
    for (const std::string& file : {game::SaveManager::SaveFilePath(), engine::Localization::preferencesPath()})
        if (int removed = engine::AtomicFile::removeLeftovers(file))
            engine::Log::info("Removed " + std::to_string(removed) + " unfinished temporary file(s) of " + file);
    installStopSignals();
    engine::LogFile logFile;
    if (!o.logFile.empty()) {
        if (!logFile.open(o.logFile)) {
            std::fprintf(stderr, "fabricdash: --log: cannot write the log to %s\n", o.logFile.c_str());
            return 2;
        }
    } else if (const std::string path = engine::App::persistentDataPath() + "/fabricdash.log"; !logFile.open(path)) {
        engine::Log::warning("Cannot write the log file " + path + "; the log goes to the console only");
    }
    const int rc = run(o);
    if (rc == 0 && game::SaveManager::LastSaveFailed()) {
        std::fprintf(stderr, "fabricdash: the last save could not be written to %s (see the log)\n",
                     game::SaveManager::SaveFilePath().c_str());
        return 5;
    }
    return rc;
}
