// The splash, frame by frame, headless but paced as a 60 Hz display shows it (each frame starts
// 1/60 s after the one before): from the game's first frame until the main scene's first level is
// built, each frame timed on its own (wall clock). The main scene is built in the
// background during the 3 s wait and put in place when it ends, so no frame of the splash should
// take long (goal: none over 8 ms). Each iteration starts from nothing (no template, mesh or
// texture loaded).
//   max_frame_ms       the longest frame of the splash (its own first frame included)
//   max_load_frame_ms  the longest of the frames from the end of the wait to the main scene's
//                      first frame (the frames that built the whole scene at once before)
//   frames_over_8ms    frames of the splash over 8 ms
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/Engine.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/RenderAssets.h"
#include "game/autoplay/HeadlessSession.h"

namespace {

void BM_SplashFrames(benchmark::State& state) {
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    const auto dir = std::filesystem::temp_directory_path() / "fd_bench_splash";
    double worst = 0, worstLoad = 0, over = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::App::setPersistentDataPath(dir.string());
        engine::RenderAssets::clear();
        engine::AnimatorController::clearCache();
        state.ResumeTiming();
        {
        game::HeadlessSession session;
        using Clock = std::chrono::steady_clock;
        auto t0 = Clock::now();
        if (!session.start("Splash")) {
            state.SkipWithError("no splash scene");
            return;
        }
        double first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        worst = std::max(worst, first);
        bool mainUp = false;
        for (int frame = 0; frame < 60 * 6 && !mainUp; ++frame) {
            const double waited = session.gameTime();
            auto start = Clock::now();
            session.frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            mainUp = session.world().scenes.find("MainScene") != nullptr && session.level() != nullptr;
            worst = std::max(worst, ms);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            if (waited >= 3.0 - 1e-6) worstLoad = std::max(worstLoad, ms);
            over += ms > 8.0;
            if (std::getenv("FD_SPLASH_FRAMES") && ms > 8.0) std::fprintf(stderr, "frame %d: %.1f ms\n", frame, ms);  // which ones
        }
        if (!mainUp) {
            state.SkipWithError("the main scene never came up");
            return;
        }
        state.PauseTiming();  // tearing the world down is not start-up
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = worst;
    state.counters["max_load_frame_ms"] = worstLoad;
    state.counters["frames_over_8ms"] = over / runs;
}
BENCHMARK(BM_SplashFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
