// A headless screenshot deep into a level, the whole program from exec to exit:
//   fabricdash --headless --input docs/drag.jsonl --frames 1705 --screenshot shot.png --screenshot-frame 1700
// (level 1 from a first start, steered by the bot's recorded drags). Only frame 1700 is drawn; the
// frames before it are played without drawing. Reports the peak memory of the process as
// `peak_rss_mb` (goals: under 30 s, under 250 MB). /EveryFrameDrawn adds --stats, which draws every
// frame in Mesa's software rasteriser: the same picture, for comparison (a minute or more).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

void BM_HeadlessScreenshot(benchmark::State& state, bool everyFrame) {
    const std::string binary = bench::gameBinary();
    const fs::path script = fs::path(FD_SOURCE_DIR) / "docs" / "drag.jsonl";
    if (binary.empty() || !fs::is_regular_file(script)) {
        state.SkipWithError("fabricdash or docs/drag.jsonl is missing");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / "fd_bench_screenshot";
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);  // a first start, as the script was recorded
        fs::create_directories(dir);
        state.ResumeTiming();
        std::vector<std::string> args{"--headless", "--input", script.string(), "--frames", "1705",
                                      "--screenshot", (dir / "shot.png").string(), "--screenshot-frame", "1700",
                                      "--data-dir", (dir / "data").string()};
        if (everyFrame) args.push_back("--stats");
        if (!bench::runGame(binary, args, &peakKb)) {
            state.SkipWithError("fabricdash failed");
            return;
        }
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK_CAPTURE(BM_HeadlessScreenshot, Frame1700, false)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_HeadlessScreenshot, EveryFrameDrawn, true)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
