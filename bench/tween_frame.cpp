// Cost of one frame of the tween system with many running tweens, and of killing by target.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"

using namespace engine;

// Setup sits outside the timed loop, so only whole world frames are measured: the cost includes
// what a frame does besides tweens.
static void BM_TweenFrame(benchmark::State& state) {
    World world;
    world.scenes.createScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = world.createObject("T" + std::to_string(i));
        // Looping without end keeps all n tweens running however many iterations are timed; a
        // finite one-second tween would be over after about 60 frames, leaving idle frames to
        // measure.
        Tween::move(g->transform(), Vec3(10, 0, 0), 1)->setLoops(-1, LoopType::Yoyo)->setEase(Ease::InOutSine);
    }
    for (auto _ : state) world.frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_SequenceFrame(benchmark::State& state) {
    World world;
    world.scenes.createScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* g = world.createObject("S" + std::to_string(i));
        auto s = Sequence::create();
        // Two half-second scales follow each other, up to 1.2 and back to 1, with a punch joined
        // in.
        s->append(Tween::scale(g->transform(), 1.2f, 0.5f))->append(Tween::scale(g->transform(), 1.0f, 0.5f))
            ->join(Tween::punchScale(g->transform(), Vec3(0.1f), 0.5f, 2, 1))->setLoops(-1);
    }
    for (auto _ : state) world.frame(1.0f / 60);
    // Counts sequences, not the tweens inside: 1000 sequences hold 3000 tweens but count as 1000
    // items a frame.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequenceFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and killing a tween per object each frame, as UI code restarting animations does.
static void BM_MakeAndKill(benchmark::State& state) {
    World world;
    world.scenes.createScene("Bench");
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(world.createObject("K" + std::to_string(i)));
    for (auto _ : state) {
        for (GameObject* g : objects) {
            // Killing comes first so that the tween made next survives into the frame. At 0.3 s,
            // about 18 frames, it is still unfinished when the next pass comes round.
            Tween::killAll(g);
            Tween::moveLocalY(g->transform(), 1, 0.3f);
        }
        world.frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeAndKill)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
