// Saving without holding up a frame, and starting on any save file:
//   BM_LevelCompleteFrame  the frame in which a level completes in the real main scene: its
//                          progress and its coins each ask for a save; the frame only hands one
//                          document to the background writer (goal: under 2 ms of CPU; the
//                          writer's fsyncs are not in the frame). max_cpu_ms is the slowest frame's CPU time.
//   BM_StartWithSave       the whole program, `fabricdash --headless --frames 1`, on a data folder
//                          holding a 27 MB save of 2 M records, or a shop record of 200 k owned
//                          items: the file is refused by its size and set aside, and the splash
//                          frame comes at once (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/services/Localization.h"
#include "game/core/GameManager.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/persistence/SaveManager.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

std::string dataDir(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("fd_bench_save_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// CPU time of this thread (the frame's own work; the writer's thread is not in it).
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs its action in the next frame's Update, as the level's end does.
struct Action : engine::Component {
    std::function<void()> run;
    void Update() override {
        if (run) std::exchange(run, {})();
    }
};

void BM_LevelCompleteFrame(benchmark::State& state) {
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    engine::App::setHeadless(true);
    engine::App::setPersistentDataPath(dataDir("frame"));
    engine::World world;
    world.headless = true;
    game::DispatcherHelper::CreateInstance();
    engine::Localization::loadChosenLanguage();
    if (!world.scenes.loadScene("MainScene")) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
    game::GameManager* manager = game::GameManager::Instance();
    game::SaveManager* store = game::SaveManager::Instance();
    Action* action = world.createObject("Action")->addComponent<Action>();
    if (!manager || !store) {
        state.SkipWithError("no game manager or save store");
        return;
    }
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store->WaitForWrites();  // the previous level's write is on disk
        action->run = [manager] {
            manager->LevelCompleted(manager->LastCompletedLevel + 1);
            manager->AddCoins(25, false, "level_coins");
        };
        state.ResumeTiming();
        const double start = threadCpuMs();
        world.frame(1.0 / 60);
        slowest = std::max(slowest, threadCpuMs() - start);
    }
    store->WaitForWrites();
    state.counters["max_cpu_ms"] = slowest;
    state.counters["writes"] = store->writer().writesDone();
}
BENCHMARK(BM_LevelCompleteFrame)->Unit(benchmark::kMillisecond)->Iterations(50);

void hugeSave(const std::string& path) {
    std::ofstream out(path);
    out << "{";
    for (int i = 0; i < 2000000; ++i) out << (i ? "," : "") << "\"record" << i << "\":{}";
    out << "}";
}

void manyOwnedItems(const std::string& path) {
    std::ofstream out(path);
    out << R"({"shop_manager":{"unlocked_items":[)";
    for (int i = 0; i < 200000; ++i) out << (i ? "," : "") << "\"fabric_" << i << "\"";
    out << R"(],"category_defaults":{}}})";
}

void BM_StartWithSave(benchmark::State& state, void (*make)(const std::string&)) {
    const std::string binary = bench::gameBinary();
    if (binary.empty()) {
        state.SkipWithError("fabricdash is not built next to the benchmarks");
        return;
    }
    const std::string data = dataDir("start");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        make(data + "/save.json");
        state.ResumeTiming();
        if (!bench::runGame(binary, {"--headless", "--frames", "1", "--data-dir", data})) {
            state.SkipWithError("fabricdash failed");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_StartWithSave, Huge27MB, hugeSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_StartWithSave, Owned200k, manyOwnedItems)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
