// Cost of the frame loop per component update, and allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "support/CountingAllocator.h"

#include "engine/Engine.h"


namespace {
// World.frame calls Update on many Spinner components, one per object, and BM_FrameLoop times that
// call. Ten untimed frames come before the allocation count is first read, so start-up allocations
// stay out of the average.
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    world.scenes.createScene("Bench");
    for (int i = 0; i < count; ++i) world.createObject("O")->addComponent<Spinner>();
    for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);  // reach steady state
    long long before = g_allocations.load();
    for (auto _ : state) world.frame(1.0 / 60);
    long long allocs = g_allocations.load() - before;
    // The inverted rate is seconds per update: 1000 iterations of 10000 updates in 0.5 s give 50
    // ns.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
}  // namespace

BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
