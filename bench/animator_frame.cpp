// Cost of one frame with many animators playing the judges' walk (two additive tracks each).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"

using namespace engine;

static void BM_AnimatorFrame(benchmark::State& state) {
    World world;
    world.scenes.createScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* a = world.createObject("Judge" + std::to_string(i))->addComponent<Animator>();
        a->setController("Judge");
        a->play("CatWalk");
    }
    for (auto _ : state) world.frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrame)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
