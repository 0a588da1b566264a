// Cost of one piece joining the stack, with 20, 200 and 2000 pieces already in it:
//   BM_StackJoin/<stacked>  the contact of a track piece (the runner/fabric template) with the
//                           tail: joinToStack, its events, the sound and the start of the pick-up
//                           wave over the stack. Only that call is timed; between joins a frame
//                           runs (the waves go on) and the joined piece is taken away again, so
//                           the stack keeps its length.
// Goal: the same cost at every length.
#include "support/RunnerRig.h"
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/EventManager.h"
#include "game/runner/CollectedObjectsParent.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/InputManager.h"
#include "game/runner/RootController.h"
#include "game/runner/RunnerSound.h"

namespace {

void BM_StackJoin(benchmark::State& state) {
    const int stacked = static_cast<int>(state.range(0));
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    // The game's sound manager would take the pick-up sound; here nothing plays it (without
    // these hooks every sound would search the world for a manager first).
    game::RunnerSound::play = [](const std::string&, bool, float) {};
    game::RunnerSound::stop = [](const std::string&) {};
    engine::World world;
    world.scenes.createScene("Join");
    world.createObject("EventManager")->addComponent<game::EventManager>();
    world.createObject("Input")->addComponent<game::InputManager>();
    auto [level, runnerObject, stack, head, headItem] = bench::buildRunnerRig(world);
    auto* runner = runnerObject->addComponent<game::RootController>();
    runner->rootObject = head;
    level->setActive(true);
    engine::GameObject* pieceTemplate = engine::ContentLoader::loadTemplate("runner/fabric");
    if (!pieceTemplate) {
        state.SkipWithError("no runner/fabric template");
        return;
    }
    auto piece = [&] {
        engine::GameObject* p = world.instantiate(*pieceTemplate, level);
        auto* item = p->getComponent<game::CollectibleBehaviour>();
        item->rootController = runner;
        item->collectiblesParent = stack;
        return item;
    };
    for (int i = 0; i < stacked; ++i) piece()->onContact(*stack->child(stack->childCount() - 1));
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
    for (auto _ : state) {
        game::CollectibleBehaviour* item = piece();
        engine::GameObject* tail = stack->child(stack->childCount() - 1);
        auto start = std::chrono::steady_clock::now();
        item->onContact(*tail);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        world.destroyImmediate(item->gameObject());
        world.frame(1.0 / 60);
    }
    state.counters["stacked"] = stack->childCount() - 1;
}
BENCHMARK(BM_StackJoin)->Arg(20)->Arg(200)->Arg(2000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
