// Cost of one frame of particle simulation, with and without collision queries.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/anim/ParticleCollision.h"
#include "engine/anim/ParticleSystem.h"

using namespace engine;

// One ParticleSystem is filled to its maximum in a single emit, and world.frame is then timed as
// the particles fall. With collide set, a query standing in for a flat floor at y = 0 answers
// their collision tests.
static void run(benchmark::State& state, bool collide) {
    World world;
    world.scenes.createScene("Bench");
    GameObject* ground = world.createObject("Ground");
    if (collide)
        ParticleCollision::setQuery([ground](const Vec3& a, const Vec3& b, uint32_t, ParticleHit& hit) {
            // Only a downward crossing counts, from a.y >= 0 to b.y < 0, which also keeps the
            // divisor below positive. From y = 2 to y = -1 the hit lies 2 / 3 along the segment.
            if (a.y < 0 || b.y >= 0) return false;
            hit.point = a + (b - a) * (a.y / (a.y - b.y));
            hit.normal = Vec3(0, 1, 0);
            hit.object = ground;
            return true;
        });
    auto* p = world.createObject("Effect")->addComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->maxParticles = static_cast<int>(state.range(0));
    p->rateOverTime = 0;
    // A huge lifetime and no loss on bouncing keep the particle count constant during timing.
    p->startLifetime = 1e6f;
    p->gravityModifier = 0.05f;
    p->collision = collide;
    p->bounce = 0.5f;
    p->lifetimeLoss = 0;
    p->shape = ParticleSystem::Shape::Sphere;
    p->transform().setPosition(Vec3(0, 5, 0));
    p->emit(p->maxParticles);
    for (auto _ : state) world.frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The query captures ground, which dies with this world, so it must not stay installed.
    ParticleCollision::setQuery(nullptr);
}

static void BM_Particles(benchmark::State& state) { run(state, false); }
static void BM_ParticlesColliding(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_Particles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesColliding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
