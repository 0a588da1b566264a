// Start-up of a headless run, each iteration from nothing (no templates, controllers, meshes,
// materials or textures loaded yet):
//   BM_SplashFirstFrame  a new world, the splash scene loaded and its first frame run: what a
//                        player waits for before the first picture (goal: under 40 ms).
//   BM_MainSceneLoad     a new world, the main scene loaded and its first frame run, as the splash
//                        does it in the background (goal: under 50 ms).
//   BM_LaunchToFirstFrame the whole program, `fabricdash --headless --frames 1`, from exec to exit
//                        (process start, dynamic linking, content, the frame, shutting down), when
//                        the binary is found: what a player waits for before the splash frame, and
//                        a little more (goal: Splash under 40 ms). /SplashDrawn draws that frame
//                        into a PNG: the offscreen GL context (Mesa), the shaders, the picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/RenderAssets.h"
#include "engine/services/Localization.h"
#include "game/foundation/DispatcherHelper.h"
#include "support/GameProcess.h"

namespace {

std::string dataDir() {
    auto dir = std::filesystem::temp_directory_path() / "fd_bench_startup";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void forgetLoadedContent() {
    engine::RenderAssets::clear();
    engine::AnimatorController::clearCache();
}

void startScene(benchmark::State& state, const char* scene) {
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    engine::App::setHeadless(true);
    engine::App::setPersistentDataPath(dataDir());
    for (auto _ : state) {
        state.PauseTiming();
        forgetLoadedContent();
        state.ResumeTiming();
        {
            engine::World world;
            world.headless = true;
            game::DispatcherHelper::CreateInstance();
            engine::Localization::loadChosenLanguage();
            if (!world.scenes.loadScene(scene)) {
                state.SkipWithError("the scene did not load");
                return;
            }
            world.frame(1.0 / 60);
            state.PauseTiming();  // tearing the world down is not start-up
        }
        state.ResumeTiming();
    }
}

void BM_SplashFirstFrame(benchmark::State& state) { startScene(state, "Splash"); }
BENCHMARK(BM_SplashFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_MainSceneLoad(benchmark::State& state) { startScene(state, "MainScene"); }
BENCHMARK(BM_MainSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LaunchToFirstFrame(benchmark::State& state, const char* scene, bool drawn) {
    const std::string binary = bench::gameBinary();
    if (binary.empty()) {
        state.SkipWithError("fabricdash is not built next to the benchmarks");
        return;
    }
    const std::string data = dataDir() + "/launch";
    std::vector<std::string> args{"--headless", "--frames", "1", "--scene", scene, "--data-dir", data};
    if (drawn) args.insert(args.end(), {"--screenshot", dataDir() + "/launch.png", "--screenshot-frame", "1"});
    for (auto _ : state)
        if (!bench::runGame(binary, args)) {
            state.SkipWithError("fabricdash failed");
            return;
        }
}
BENCHMARK_CAPTURE(BM_LaunchToFirstFrame, Splash, "Splash", false)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(BM_LaunchToFirstFrame, MainScene, "MainScene", false)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(BM_LaunchToFirstFrame, SplashDrawn, "Splash", true)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
