/*
 * Checks particle emission, movement, lifetime and collisions by stepping a TestWorld at 60 frames
 * a second. Most tests start from makeEffect, whose settings produce and move nothing by
 * themselves, and then turn on just what they examine. Collision tests install a Floor as the
 * shared collision query and may use a SplatCounter to record the calls that reach the effect's
 * object.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleCollision.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/content/ContentLoader.h"
#include "support/TestWorld.h"

using engine::ParticleSystem;
using engine::Vec3;

namespace {

// Emission, speed and spread are off and lifetimes are long, so particle counts and positions come
// from what a test sets. The fixed seed makes random values repeatable. Pass false for play when
// settings such as bursts must be in place before the effect starts.
ParticleSystem* makeEffect(TestWorld& w, bool play = true) {
    auto* g = w.make("Effect");
    auto* p = g->addComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->rateOverTime = 0;
    p->startLifetime = 100;
    p->startSpeed = 0;
    p->shape = ParticleSystem::Shape::Point;
    p->randomSeed = 3;
    if (play) p->play();
    return p;
}

// Counts the collision calls the effect's object gets, and reads the events.
struct SplatCounter : engine::Component {
    int calls = 0;
    std::vector<engine::ParticleCollisionEvent> events;
    bool destroySelf = false;
    void OnParticleCollision(engine::GameObject& other) override {
        ++calls;
        getComponent<ParticleSystem>()->getCollisionEvents(other, events);
        // This comes last because the call destroys the object that owns this component; no member
        // may be touched after it.
        if (destroySelf) engine::World::current().destroyImmediate(gameObject());
    }
};

// A floor at y = 0 standing in for the physics module.
struct Floor {
    engine::GameObject* ground;
    uint32_t lastMask = 0;
    explicit Floor(engine::GameObject* g) : ground(g) {
        // The query is global and the lambda refers to this Floor, so the Floor must stay in place
        // while particles are stepped.
        engine::ParticleCollision::setQuery([this](const Vec3& a, const Vec3& b, uint32_t mask, engine::ParticleHit& hit) {
            lastMask = mask;
            // Only a step that starts on or above the floor and ends below it counts as a hit.
            if (a.y < 0 || b.y >= 0) return false;
            // The fraction of the step at which y reaches 0: from 0.1 to -0.3 it is 0.1 / 0.4 =
            // 0.25. The check above keeps the divisor above zero.
            float t = a.y / (a.y - b.y);
            hit.point = a + (b - a) * t;
            hit.normal = Vec3(0, 1, 0);
            hit.object = ground;
            return true;
        });
    }
    ~Floor() { engine::ParticleCollision::setQuery(nullptr); }
};

}  // namespace

TEST(ParticleSystem, RateEmitsSteadilyUpToTheCap) {
    TestWorld w;
    ParticleSystem* p = makeEffect(w);
    p->rateOverTime = 10;
    w.frames(60);
    EXPECT_NEAR(p->particleCount(), 10, 1);
    p->maxParticles = 15;
    // Two more seconds would bring about 20 further particles, and none die in that time, so it is
    // the cap that holds the count at 15.
    w.frames(120);
    EXPECT_EQ(p->particleCount(), 15);
}

TEST(ParticleSystem, BurstsComeAtTheirTimesEachCycle) {
    TestWorld w;
    ParticleSystem* p = makeEffect(w, false);
    p->duration = 1;
    // The first burst gives 5 particles at 0, 0.1 and 0.2 seconds, and the second gives 2 at 0.5
    // seconds. That makes 15 by 0.25 seconds, 17 by 0.75, and 17 + 15 = 32 by 1.25, when the next
    // cycle has repeated the first burst.
    p->bursts = {{0, 5, 3, 0.1f}, {0.5f, 2, 1, 0}};
    p->play();
    w.frames(1);
    EXPECT_EQ(p->particleCount(), 5);
    w.frames(14);  // 0.25 s
    EXPECT_EQ(p->particleCount(), 15);
    w.frames(30);
    EXPECT_EQ(p->particleCount(), 17);
    w.frames(30);  // into the second cycle
    EXPECT_EQ(p->particleCount(), 32) << "a looping effect bursts again: three more bursts by 1.25 s";
}

TEST(ParticleSystem, OneShotEffectEndsWhenItsParticlesDie) {
    TestWorld w;
    ParticleSystem* p = makeEffect(w, false);
    p->looping = false;
    p->duration = 0.5f;
    p->startLifetime = 1;
    p->bursts = {{0, 4, 1, 0}};
    p->play();
    w.frames(1);
    EXPECT_TRUE(p->isPlaying());
    // About 0.68 seconds have passed: emission ended at 0.5, but the particles live for 1 second.
    // The 30 frames after that take them past their end.
    w.frames(40);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()) << "still showing its particles";
    EXPECT_EQ(p->particleCount(), 4);
    w.frames(30);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isAlive());
}

TEST(ParticleSystem, SpeedShapeAndGravity) {
    TestWorld w;
    ParticleSystem* p = makeEffect(w, false);
    p->transform().setPosition(Vec3(0, 10, 0));
    p->transform().setEulerAngles(Vec3(0, 90, 0));  // forward is +X
    p->shape = ParticleSystem::Shape::Cone;
    // With no angle and no radius the cone becomes a single line along forward, so speed 2 for
    // half a second gives exactly 1 unit of x.
    p->angle = 0;
    p->radius = 0;
    p->startSpeed = 2;
    p->emit(1);
    w.frames(30);
    Vec3 pos = p->particles()[0].position;
    EXPECT_NEAR(pos.x, 1, 1e-3);
    EXPECT_NEAR(pos.y, 10, 1e-3);

    ParticleSystem* falling = makeEffect(w, false);
    falling->gravityModifier = 1;
    falling->emit(1);
    w.frames(60);
    // Free fall for 1 second covers about 4.9 units; the tolerance leaves room for the error of
    // moving in steps.
    EXPECT_NEAR(falling->particles()[0].position.y, -4.9f, 0.15f);
    EXPECT_LT(falling->particles()[0].velocity.y, -9.7f);
}

TEST(ParticleSystem, StartValuesComeFromTheirRanges) {
    TestWorld w;
    ParticleSystem* p = makeEffect(w, false);
    p->startSize = {0.5f, 2};
    p->startLifetime = {3, 4};
    p->startColor = engine::Color(1, 0, 0, 1);
    p->shape = ParticleSystem::Shape::Sphere;
    p->radius = 2;
    p->emit(200);
    // The starting values lie outside the size range, so the first particle replaces both. With
    // 200 draws the extremes should come close to 0.5 and 2.
    float smallest = 10, largest = 0;
    for (auto& q : p->particles()) {
        smallest = std::min(smallest, q.size);
        largest = std::max(largest, q.size);
        EXPECT_GE(q.lifetime, 3);
        EXPECT_LE(q.lifetime, 4);
        EXPECT_LE(glm::length(q.position), 2 + 1e-4f);
        EXPECT_EQ(q.color, engine::Color(1, 0, 0, 1));
    }
    EXPECT_LT(smallest, 0.7f);
    EXPECT_GT(largest, 1.8f);
}

TEST(ParticleSystem, StopPlayAndInactiveObjects) {
    TestWorld w;
    ParticleSystem* p = makeEffect(w);
    p->rateOverTime = 60;
    w.frames(10);
    int n = p->particleCount();
    // A plain stop leaves the particles alive, so isPlaying is false while isAlive is still true.
    // Passing true also removes them.
    p->stop();
    w.frames(10);
    EXPECT_EQ(p->particleCount(), n) << "stopping ends emission, not the living particles";
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isAlive());
    p->stop(true);
    EXPECT_EQ(p->particleCount(), 0);
    p->play();
    p->gameObject()->setActive(false);
    w.frames(10);
    EXPECT_EQ(p->particleCount(), 0) << "an inactive effect is not simulated";
    p->gameObject()->setActive(true);
    w.frames(10);
    EXPECT_GT(p->particleCount(), 0);
}

TEST(ParticleSystem, PlayOnAwakeFromContent) {
    TestWorld w;
    engine::Json doc = engine::Json::parse(R"({"objects": [{"name": "Confetti", "components": [{"type": "ParticleSystem",
        "startLifetime": [1, 2], "startSpeed": 3, "shape": "Sphere", "rateOverTime": 0, "looping": false, "duration": 1,
        "bursts": [{"time": 0, "count": 30}], "startColor": "#FF0000"}]}]})");
    auto objects = engine::ContentLoader::buildObjects(doc, "test.json");
    // Neither the content nor the test starts the effect, so the 30 particles show that it plays
    // by default once it is in the world.
    auto* copy = w.world.instantiate(*objects[0]);
    auto* p = copy->getComponent<ParticleSystem>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->startLifetime, engine::FloatRange(1, 2));
    EXPECT_EQ(p->shape, ParticleSystem::Shape::Sphere);
    w.frames(1);
    EXPECT_EQ(p->particleCount(), 30);
    EXPECT_EQ(p->particles()[0].color, engine::Color(1, 0, 0, 1));
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [] {
        TestWorld w;
        ParticleSystem* p = makeEffect(w, false);
        p->shape = ParticleSystem::Shape::Sphere;
        p->startSpeed = {1, 5};
        p->emit(5);
        w.frames(5);
        // The last of five particles depends on the random draws made before it, so an early
        // difference between runs would show here too.
        return p->particles()[4].position;
    };
    Vec3 a = run(), b = run();
    EXPECT_EQ(a, b);
}

TEST(ParticleSystem, CollisionsReportPointsToTheEffectsComponents) {
    TestWorld w;
    auto* ground = w.make("Ground");
    Floor floor(ground);
    ParticleSystem* p = makeEffect(w, false);
    auto* counter = p->gameObject()->addComponent<SplatCounter>();
    p->transform().setPosition(Vec3(0, 0.5f, 0));
    p->collision = true;
    p->collidesWith = 1 << 3;
    p->gravityModifier = 1;
    // The three particles start at one point without speed and so land in the same step, after
    // about 0.32 seconds. That is why one call carries three events.
    p->emit(3);
    w.frames(30);
    EXPECT_EQ(counter->calls, 1) << "one call per object hit in a step";
    ASSERT_EQ(counter->events.size(), 3u);
    for (auto& e : counter->events) {
        EXPECT_NEAR(e.intersection.y, 0, 1e-5);
        EXPECT_EQ(e.other.get(), ground);
        EXPECT_LT(e.velocity.y, 0);
    }
    EXPECT_EQ(floor.lastMask, 1u << 3);
    EXPECT_EQ(p->particleCount(), 0) << "a hit ends a particle by default";
}

TEST(ParticleSystem, BouncingParticlesLiveOn) {
    TestWorld w;
    auto* ground = w.make("Ground");
    Floor floor(ground);
    ParticleSystem* p = makeEffect(w, false);
    p->transform().setPosition(Vec3(0, 0.2f, 0));
    p->collision = true;
    p->gravityModifier = 1;
    p->bounce = 0.5f;
    // A hit ends a particle by default; without any loss of lifetime it survives to bounce.
    p->lifetimeLoss = 0;
    p->emit(1);
    bool wentUp = false;
    for (int i = 0; i < 30; ++i) {
        w.frames(1);
        ASSERT_EQ(p->particleCount(), 1);
        EXPECT_GE(p->particles()[0].position.y, 0);
        wentUp = wentUp || p->particles()[0].velocity.y > 0;
    }
    EXPECT_TRUE(wentUp) << "bounced back up off the floor";
}

TEST(ParticleSystem, WithoutAQueryParticlesPassThrough) {
    TestWorld w;
    // The query is shared by all effects, so it is cleared here instead of relying on what ran
    // before.
    engine::ParticleCollision::setQuery(nullptr);
    ParticleSystem* p = makeEffect(w, false);
    auto* counter = p->gameObject()->addComponent<SplatCounter>();
    p->collision = true;
    p->gravityModifier = 1;
    p->emit(2);
    w.frames(30);
    EXPECT_EQ(counter->calls, 0);
    EXPECT_LT(p->particles()[0].position.y, -0.5f);
}

TEST(ParticleSystem, EffectDestroyedByItsOwnCollisionCall) {
    TestWorld w;
    auto* ground = w.make("Ground");
    auto* other = w.make("Wall");
    Floor floor(ground);
    ParticleSystem* p = makeEffect(w, false);
    p->transform().setPosition(Vec3(0, 0.1f, 0));
    auto* counter = p->gameObject()->addComponent<SplatCounter>();
    // A second listener on the same object would be next in line when the first destroys it, so
    // the system has to cope with its listeners and itself vanishing during the calls.
    p->gameObject()->addComponent<SplatCounter>();
    counter->destroySelf = true;
    p->collision = true;
    p->gravityModifier = 1;
    p->emit(4);
    (void)other;
    // The fall of 0.1 units takes about 9 frames, so the collision happens within these 20.
    // Afterwards p and counter point to destroyed components and must not be used.
    w.frames(20);
    EXPECT_EQ(w.world.find("Effect"), nullptr);
}
