// Cost of one raise on the event bus, and of queuing and draining main-thread work, with the
// allocations each makes in steady state.
#include <benchmark/benchmark.h>

#include "support/CountingAllocator.h"

#include "engine/Engine.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"


namespace {

// The handler does no more than add to a member, so a raise is timed for its delivery, not for
// work in the listeners.
struct Counter : engine::Component {
    int calls = 0;
    void onEvent(game::EventParam& p) { calls += 1 + p.paramInt; }
};

void BM_EventRaise(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    engine::World world;
    world.scenes.createScene("Bench");
    // StartListening and TriggerEvent are static and are given no manager, so one is put in the
    // world before the first listener registers.
    world.createObject("EventManager")->addComponent<game::EventManager>();
    for (int i = 0; i < listeners; ++i) {
        auto* c = world.createObject("Listener")->addComponent<Counter>();
        game::EventManager::StartListening(game::GameConstants::GameEvents::COLLECTIBLE_PICKED, c, &Counter::onEvent);
    }
    // Read after the listeners are registered, so their setup is not counted. The counter is per
    // raise, not per delivery: with 64 listeners one raise still counts once.
    long long before = g_allocations.load();
    for (auto _ : state) game::EventManager::TriggerEvent(game::GameConstants::GameEvents::COLLECTIBLE_PICKED, game::EventParam());
    state.counters["allocs_per_raise"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// Nothing is queued here, so this is what a drain costs in a frame without work.
void BM_DispatcherIdleFrame(benchmark::State& state) {
    for (auto _ : state) game::DispatcherHelper::drain();
}

void BM_DispatcherQueueAndDrain(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    int ran = 0;
    for (int i = 0; i < 4; ++i) {  // grow both lists once
        // The actions hold a reference to the local ran, so each batch must be drained before this
        // function returns.
        for (int k = 0; k < batch; ++k) game::DispatcherHelper::RunOnMainThread([&ran] { ++ran; });
        game::DispatcherHelper::drain();
    }
    long long before = g_allocations.load();
    for (auto _ : state) {
        for (int k = 0; k < batch; ++k) game::DispatcherHelper::RunOnMainThread([&ran] { ++ran; });
        game::DispatcherHelper::drain();
    }
    benchmark::DoNotOptimize(ran);
    // Divided by actions, not iterations: 10 iterations with a batch of 256 share their
    // allocations among 2560 actions.
    state.counters["allocs_per_action"] = static_cast<double>(g_allocations.load() - before) /
                                          (static_cast<double>(state.iterations()) * batch);
    state.SetItemsProcessed(state.iterations() * batch);
}

}  // namespace

BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_DispatcherIdleFrame);
BENCHMARK(BM_DispatcherQueueAndDrain)->Arg(8)->Arg(256);
BENCHMARK_MAIN();
