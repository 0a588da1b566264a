// A headless screenshot deep into a level, the whole program from exec to exit:
//   fabricdash --headless --input docs/drag.jsonl --frames 1705 --screenshot shot.png --screenshot-frame 1700
// (level 1 from a first start, steered by the bot's recorded drags). Only frame 1700 is drawn; the
// frames before it are played without drawing. Reports the peak memory of the process as
// `peak_rss_mb` (goals: under 30 s, under 250 MB). /EveryFrameDrawn adds --stats, which draws every
// frame in Mesa's software rasteriser: the same picture, for comparison (a minute or more).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game binary next to this benchmark's folder (build/<type>/fabricdash).
std::string gameBinary() {
    std::error_code ec;
    auto self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto game = self.parent_path().parent_path() / "fabricdash";
    return fs::is_regular_file(game, ec) ? game.string() : std::string();
}

// Runs the binary with `args`; false unless it exits with 0. `peakKb`: its peak resident set.
bool run(const std::string& binary, const std::vector<std::string>& args, long& peakKb) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessScreenshot(benchmark::State& state, bool everyFrame) {
    const std::string binary = gameBinary();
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
        if (!run(binary, args, peakKb)) {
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
