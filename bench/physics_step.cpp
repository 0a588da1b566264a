// Cost of one physics step (the contact pass) with moving trigger shapes among static ones.
//   BM_PhysicsStep/1000/2000: 1,000 moving shapes, 2,000 static ones; /10000/20000: ten times as
//   many, spread over ten times the ground so each shape meets as many others.
// The moving shapes each have their own body and sway back and forth, so contacts start and end
// every step. Only PhysicsSystem::fixedStep() is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
void BM_PhysicsStep(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    const int statics = static_cast<int>(state.range(1));
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    engine::World world;
    world.scenes.createScene("Bench");
    std::mt19937 rng(3);
    // One static per 4 square units, and as much room again for the moving ones.
    const float side = std::sqrt(static_cast<float>(std::max(statics, 2 * moving)) * 4.0f);
    auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < statics; ++i) {
        engine::GameObject* g = world.createObject("Static");
        g->transform().setPosition({r(0, side), 0, r(0, side)});
        g->transform().setEulerAngles({0, r(0, 360), 0});
        if (i % 2) {
            auto* b = g->addComponent<engine::BoxCollider>();
            b->size = {r(0.5f, 1.5f), 1, r(0.5f, 1.5f)};
            b->isTrigger = true;
        } else {
            auto* s = g->addComponent<engine::SphereCollider>();
            s->radius = r(0.3f, 0.8f);
            s->isTrigger = true;
        }
    }
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < moving; ++i) {
        engine::GameObject* g = world.createObject("Mover");
        g->transform().setPosition({r(0, side), 0, r(0, side)});
        g->addComponent<engine::Rigidbody>()->isKinematic = true;
        auto* b = g->addComponent<engine::BoxCollider>();
        b->size = {0.8f, 1, 0.8f};
        b->isTrigger = true;
        movers.push_back(&g->transform());
    }
    engine::PhysicsSystem& physics = world.system<engine::PhysicsSystem>();
    long long step = 0;
    auto sway = [&] {
        float dz = ((step / 25) % 2 == 0 ? 0.1f : -0.1f);
        for (engine::Transform* t : movers) t->setLocalPosition(t->localPosition() + engine::Vec3(0, 0, dz));
        ++step;
    };
    for (int i = 0; i < 60; ++i) {  // settle: statics filed, pairs formed
        sway();
        physics.fixedStep();
    }
    size_t pairs = 0;
    for (auto _ : state) {
        sway();
        auto start = std::chrono::steady_clock::now();
        physics.fixedStep();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        pairs += physics.pairCount();
    }
    state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
    state.counters["moving"] = static_cast<double>(physics.movingShapeCount());
    state.counters["shapes"] = static_cast<double>(physics.shapeCount());
    state.counters["rebuilds"] = static_cast<double>(physics.staticRebuilds());
}
}  // namespace

BENCHMARK(BM_PhysicsStep)->Args({1000, 2000})->Args({10000, 20000})->Args({0, 2000})->Args({0, 20000})->Args({1000, 0})->Args({10000, 0})->Args({500, 1000})->Args({2000, 4000})->Args({3000, 6000})->Args({5000, 10000})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
