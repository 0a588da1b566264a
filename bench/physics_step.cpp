// Cost of one physics step (the contact pass) with moving trigger shapes among static ones.
//   BM_PhysicsStep/<moving>/<static>/<layout>
//   layout 1, "track": a level as content builds it: a 20-unit-wide track, shapes created in the
//     order they stand along it (one static per 4 square units, moving ones spread along it too);
//   layout 0, "scattered": the same density on a square field, shapes created in random places.
// 1000/2000 is the reference size; 10000/20000 is ten times as many shapes on ten times the
// ground, so each shape meets as many others. The moving shapes each have their own body and
// sway back and forth, so contacts start and end every step. Only PhysicsSystem::fixedStep()
// is timed.
//   BM_StillShapes/<static>: that many static shapes on the track and nothing moving (a level's
//     scenery between two moves). Goal: under 2 us a step at 32,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
struct Layout {
    bool track;
    float width, length;
    std::vector<engine::Vec3> places(int n, std::mt19937& rng) const {
        auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        std::vector<engine::Vec3> out;
        for (int i = 0; i < n; ++i) out.push_back({r(0, width), 0, r(0, length)});
        if (track) std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.z < b.z; });
        return out;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int moving = static_cast<int>(state.range(0));
    const int statics = static_cast<int>(state.range(1));
    const bool track = state.range(2) == 1;
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    engine::World world;
    world.scenes.createScene("Bench");
    std::mt19937 rng(3);
    auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const float area = static_cast<float>(std::max(statics, 2 * moving)) * 4.0f;  // one static per 4 square units
    Layout layout{track, track ? 20.0f : std::sqrt(area), track ? area / 20.0f : std::sqrt(area)};
    for (engine::Vec3 p : layout.places(statics, rng)) {
        engine::GameObject* g = world.createObject("Static");
        g->transform().setPosition(p);
        g->transform().setEulerAngles({0, r(0, 360), 0});
        if (rng() % 2) {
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
    for (engine::Vec3 p : layout.places(moving, rng)) {
        engine::GameObject* g = world.createObject("Mover");
        g->transform().setPosition(p);
        g->addComponent<engine::Rigidbody>()->isKinematic = true;
        auto* b = g->addComponent<engine::BoxCollider>();
        b->size = {0.8f, 1, 0.8f};
        b->isTrigger = true;
        movers.push_back(&g->transform());
    }
    engine::PhysicsSystem& physics = world.system<engine::PhysicsSystem>();
    long long step = 0;
    auto sway = [&] {
        float dx = ((step / 25) % 2 == 0 ? 0.1f : -0.1f);
        for (engine::Transform* t : movers) t->setLocalPosition(t->localPosition() + engine::Vec3(dx, 0, 0.05f * dx));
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
}
void BM_StillShapes(benchmark::State& state) {
    const int statics = static_cast<int>(state.range(0));
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    engine::World world;
    world.scenes.createScene("Bench");
    std::mt19937 rng(5);
    Layout layout{true, 20.0f, static_cast<float>(statics) * 4.0f / 20.0f};
    for (engine::Vec3 p : layout.places(statics, rng)) {
        engine::GameObject* g = world.createObject("Still");
        g->transform().setPosition(p);
        auto* b = g->addComponent<engine::BoxCollider>();
        b->size = {0.8f, 1, 0.8f};
        b->isTrigger = true;
    }
    engine::PhysicsSystem& physics = world.system<engine::PhysicsSystem>();
    for (int i = 0; i < 10; ++i) physics.fixedStep();  // filed in the static grid
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        physics.fixedStep();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["shapes"] = static_cast<double>(physics.shapeCount());
}
}  // namespace

BENCHMARK(BM_StillShapes)->Arg(8000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"moving", "static", "track"})
    ->Args({1000, 2000, 1})
    ->Args({10000, 20000, 1})
    ->Args({1000, 2000, 0})
    ->Args({10000, 20000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
