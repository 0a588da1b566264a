/*
 * These tests check the physics broad phase against a plain test of every pair. Each scene moves
 * its shapes, runs one frame, and then asks bruteForce which pairs should touch. The system must
 * report all of those pairs as touching and hold no others. Static props, moving bodies, bodies
 * with several shapes and shapes that change owner are mixed so that the different paths meet in
 * one scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Counts the contacts each shape's object is told of.
struct Counter : Component {
    // Goes up on enter and down on exit, so it holds the number of contacts open at the moment.
    int inside = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// Every pair that should touch, by testing all of them.
std::set<std::pair<const Collider*, const Collider*>> bruteForce(const std::vector<Collider*>& all) {
    std::set<std::pair<const Collider*, const Collider*>> out;
    std::vector<WorldShape> shapes;
    std::vector<Rigidbody*> bodies;
    // Shapes and bodies are fetched once per collider, since the loop below visits about 100,000
    // pairs per frame (452 shapes give 452 * 451 / 2 = 101,926).
    for (Collider* c : all) {
        shapes.push_back(c->worldShape());
        bodies.push_back(c->attachedRigidbody());
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Two shapes without a body never form a pair, nor do two parts of the same body.
            // Shapes of different bodies do, as does a body's shape with a static one.
            if ((!bodies[i] && !bodies[j]) || (bodies[i] && bodies[i] == bodies[j])) continue;
            // Since i < j, each pair is stored in one order only, so the size of the set can be
            // compared directly with the system's pair count.
            if (shapesOverlap(shapes[i], shapes[j])) out.insert({all[i], all[j]});
        }
    return out;
}

// Half of everything stands around the origin, half around `far`: far apart, the grids cannot
// be laid out over the ground and hash their cells instead.
void checkAgainstEveryPair(Vec3 far) {
    TestWorld t;
    // The fixed seed gives the same scene on each run of a build, so a failing frame can be
    // reproduced. All random values share this generator, so an added or removed draw changes
    // everything after it.
    std::mt19937 rng(11);
    auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Collider*> all;
    std::vector<GameObject*> movers, statics;
    // A ground much larger than a grid cell, static props, moving bodies (some with two parts).
    GameObject* ground = t.make("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    auto* g = ground->addComponent<BoxCollider>();
    // The box spans -100 to 100 on x and z with its top at y 0, so props and movers near the
    // origin keep meeting it.
    g->size = {200, 1, 200};
    g->isTrigger = true;
    all.push_back(g);
    for (int i = 0; i < 300; ++i) {
        GameObject* o = t.make("Static");
        // Odd indices are shifted by far and even ones stay. With a zero vector both halves share
        // the same area.
        o->transform().setPosition(Vec3(r(-40, 40), r(0, 3), r(-40, 40)) + (i % 2 ? far : Vec3(0)));
        o->transform().setEulerAngles({r(0, 360), r(0, 360), r(0, 360)});
        Collider* c;
        if (i % 3 == 0) {
            auto* s = o->addComponent<SphereCollider>();
            s->radius = r(0.2f, 2);
            c = s;
        } else {
            auto* b = o->addComponent<BoxCollider>();
            b->size = {r(0.2f, 4), r(0.2f, 4), r(0.2f, 4)};
            c = b;
        }
        c->isTrigger = true;
        all.push_back(c);
        statics.push_back(o);
    }
    for (int i = 0; i < 120; ++i) {
        GameObject* o = t.make("Mover");
        o->transform().setPosition(Vec3(r(-40, 40), r(0, 3), r(-40, 40)) + (i % 2 ? far : Vec3(0)));
        o->addComponent<Rigidbody>()->isKinematic = true;
        o->addComponent<Counter>();
        auto* b = o->addComponent<BoxCollider>();
        b->size = {r(0.3f, 3), r(0.3f, 3), r(0.3f, 3)};
        b->isTrigger = true;
        all.push_back(b);
        if (i % 4 == 0) {  // a second part on a child
            GameObject* part = t.make("Part", o);
            // The offset makes the part swing around its parent when the mover turns, so its
            // position changes by more than the parent's translation.
            part->transform().setLocalPosition({0, 0, 1.5f});
            auto* s = part->addComponent<SphereCollider>();
            s->radius = 0.8f;
            s->isTrigger = true;
            all.push_back(s);
        }
        movers.push_back(o);
    }
    // One huge moving shape sweeping the scene.
    GameObject* sweep = t.make("Sweep");
    sweep->addComponent<Rigidbody>()->isKinematic = true;
    auto* sw = sweep->addComponent<BoxCollider>();
    sw->size = {30, 2, 2};
    sw->isTrigger = true;
    all.push_back(sw);

    PhysicsSystem& physics = t.world.system<PhysicsSystem>();
    for (int frame = 0; frame < 40; ++frame) {
        for (GameObject* o : movers) {
            o->transform().translate({r(-1, 1), 0, r(-0.5f, 1.5f)});
            o->transform().rotate({0, r(-20, 20), 0});
        }
        // Goes from z -40 to 38 in steps of 2, equal to the box's depth, so consecutive positions
        // adjoin without a gap.
        sweep->transform().setPosition({0, 1, -40 + frame * 2.0f});
        // Frames 5, 15, 25 and 35. The draw may pick the same static twice, which just moves it
        // again.
        if (frame % 10 == 5)  // some statics are moved by code now and then
            for (int k = 0; k < 20; ++k) statics[rng() % statics.size()]->transform().translate({r(-2, 2), 0, r(-2, 2)});
        t.frames(1, 0.02f);
        // Transforms change only before the frame is run, so this compares the same positions the
        // system has just processed.
        auto expected = bruteForce(all);
        size_t found = 0;
        for (auto& [a, b] : expected) found += physics.touching(*a, *b);
        ASSERT_EQ(found, expected.size()) << "frame " << frame;
        // The two checks work together: the first finds missing pairs, the second finds extra
        // ones, so passing both means the sets are equal.
        ASSERT_EQ(physics.pairCount(), expected.size()) << "frame " << frame;
    }
    EXPECT_GE(physics.staticRebuilds(), 1u);
    // 120 movers, 30 second parts (every fourth mover) and the sweep make 151. The ground and the
    // static props must not be counted, even after code has moved them.
    EXPECT_EQ(physics.movingShapeCount(), 120u + 30u + 1u);
}
}  // namespace

TEST(BroadPhase, FindsExactlyThePairsThatTestingEveryPairFinds) {
    checkAgainstEveryPair(Vec3(0));
    checkAgainstEveryPair(Vec3(5000, 0, -3000));
}

// A runner: one body carrying a trail of shapes (which never meet each other) through rows of
// static ones, some of which are moved now and then, one also carried by the body for a while.
TEST(BroadPhase, OneBodyCarryingManyShapesMeetsExactlyThePairsThatTestingEveryPairFinds) {
    TestWorld t;
    std::mt19937 rng(5);
    auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Collider*> all;
    std::vector<GameObject*> statics, trail;
    for (int i = 0; i < 400; ++i) {
        GameObject* o = t.make("Piece");
        // Five columns from x -3 to 3, each piece 0.8 further along z. Piece 7 stands at x 2 * 1.5
        // - 3 = 0 and z 10 + 5.6 = 15.6.
        o->transform().setPosition({static_cast<float>(i % 5) * 1.5f - 3, 0, 10 + static_cast<float>(i) * 0.8f});
        auto* b = o->addComponent<BoxCollider>();
        b->size = {0.8f, 0.8f, 0.8f};
        b->isTrigger = true;
        all.push_back(b);
        statics.push_back(o);
    }
    GameObject* runner = t.make("Runner");
    runner->addComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        GameObject* o = t.make("Item", runner);
        // Items are 0.8 wide and 1.5 apart, strung out behind the runner. They all belong to its
        // body, so they must never pair with each other.
        o->transform().setLocalPosition({0, 0, -1.5f * static_cast<float>(i)});
        o->addComponent<Counter>();
        auto* b = o->addComponent<BoxCollider>();
        b->size = {0.8f, 0.8f, 0.8f};
        b->isTrigger = true;
        all.push_back(b);
        trail.push_back(o);
    }
    PhysicsSystem& physics = t.world.system<PhysicsSystem>();
    for (int frame = 0; frame < 120; ++frame) {
        // The runner covers 0.3 per frame, 36 in all, while the rows start at z 10, so the opening
        // frames have no trail contact and later ones do.
        runner->transform().translate({0, 0, 0.3f});
        for (size_t i = 0; i < trail.size(); ++i)
            trail[i]->transform().setLocalPosition({std::sin(static_cast<float>(frame + i) * 0.1f) * 2, 0, -1.5f * static_cast<float>(i)});
        if (frame % 15 == 7)
            for (int k = 0; k < 5; ++k) statics[rng() % statics.size()]->transform().translate({r(-1, 1), 0, r(-1, 1)});
        // While it is a child, the piece belongs to the runner's body: it may pair with other
        // pieces but not with the trail. Back at the root it is static again and the rule
        // reverses, so old pairs must not linger.
        if (frame == 30) statics[200]->setParent(runner);
        if (frame == 60) statics[200]->setParent(nullptr);
        t.frames(1, 0.02f);
        auto expected = bruteForce(all);
        size_t found = 0;
        for (auto& [a, b] : expected) found += physics.touching(*a, *b);
        ASSERT_EQ(found, expected.size()) << "frame " << frame;
        ASSERT_EQ(physics.pairCount(), expected.size()) << "frame " << frame;
    }
}
