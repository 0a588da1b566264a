// Cost over a long session, headless: the bot plays 200 levels in one run of the game (the main
// scene from content/, a fresh data folder) and the CPU time of each level (this thread's) is
// divided by the game time the level took. Reported: milliseconds of CPU per game second over
// levels 1-20 and 181-200, and their ratio (goal: within 5%, i.e. late_over_early <= 1.05). A
// session whose cost grows (work left running level after level) shows here.
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>

#include "engine/Engine.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/runner/LevelReport.h"

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_SessionOf200Levels(benchmark::State& state) {
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        const auto dir = std::filesystem::temp_directory_path() / "fd_bench_session";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::App::setPersistentDataPath(dir.string());
        game::HeadlessSession session;
        if (!session.loadMainScene()) {
            state.SkipWithError("no main scene");
            return;
        }
        game::AutoplayBot bot(session);
        double early = 0, earlySeconds = 0, late = 0, lateSeconds = 0;
        double last = threadCpuMs();
        int played = 0;
        bot.play(200, [&](const game::LevelReport& r) {
            const double now = threadCpuMs();
            const double ms = now - last;
            last = now;
            ++played;
            if (r.level <= 20) {
                early += ms;
                earlySeconds += r.seconds;
            } else if (r.level > 180) {
                late += ms;
                lateSeconds += r.seconds;
            }
        });
        if (played < 200 || earlySeconds <= 0 || lateSeconds <= 0) {
            state.SkipWithError("the bot did not play 200 levels");
            return;
        }
        state.counters["early_ms_per_game_s"] = early / earlySeconds;
        state.counters["late_ms_per_game_s"] = late / lateSeconds;
        state.counters["late_over_early"] = (late / lateSeconds) / (early / earlySeconds);
    }
}
BENCHMARK(BM_SessionOf200Levels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
