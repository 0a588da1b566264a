#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// A moving shape keeps the statics it may meet until its cells change: every way its cells,
// its identity or the filed statics can change under it is tried on a runner carrying a trail
// of shapes through rows of statics, checked each step against testing every pair and against
// what each shape was told (its enters less its exits).
TEST(BroadPhase, KeptCandidatesFollowEveryChange) {
    struct Rig {
        TestWorld t;
        GameObject* runner = nullptr;
        std::vector<GameObject*> trail, statics;
        GameObject* stray = nullptr;
        std::mt19937 rng{9};
    };
    struct Case {
        const char* name;
        std::function<void(Rig&, int frame)> act;
    };
    const Case cases[] = {
        {"drifting across cells", [](Rig&, int) {}},
        {"teleports",
         [](Rig& r, int frame) {
             if (frame == 20) r.runner->transform().translate({0, 0, 300});
             if (frame == 21) r.runner->transform().translate({0, 0, -300});
             if (frame == 40) r.trail[3]->transform().setLocalPosition({40, 0, 0});
             if (frame == 41) r.trail[3]->transform().setLocalPosition({0, 0, -4.5f});
         }},
        {"deactivated and woken",
         [](Rig& r, int frame) {
             if (frame % 10 == 3)
                 for (int k = 0; k < 8; ++k) r.statics[r.rng() % r.statics.size()]->setActive(frame % 20 != 3);
             if (frame == 25) r.trail[2]->setActive(false);
             if (frame == 32) r.trail[2]->setActive(true);
         }},
        {"layers changed",
         [](Rig& r, int frame) {
             if (frame % 7 == 0) {
                 r.trail[frame % r.trail.size()]->setLayer(frame % 5);
                 r.statics[r.rng() % r.statics.size()]->setLayer(frame % 3);
             }
         }},
        {"destroyed and made again",
         [](Rig& r, int frame) {
             if (frame % 9 == 4) {
                 // A static near the trail goes; a new one takes its place (and its slot).
                 size_t k = r.rng() % r.statics.size();
                 Vec3 at = r.statics[k]->transform().position();
                 r.t.world.destroyImmediate(r.statics[k]);
                 GameObject* o = r.t.make("Piece");
                 o->transform().setPosition(at);
                 auto* b = o->addComponent<BoxCollider>();
                 b->size = {0.8f, 0.8f, 0.8f};
                 b->isTrigger = true;
                 r.statics[k] = o;
             }
             if (frame == 30) {
                 r.t.world.destroyImmediate(r.trail.back());
                 r.trail.pop_back();
             }
         }},
        {"stops and starts moving",
         [](Rig& r, int frame) {
             if (frame == 20) r.runner->getComponent<Rigidbody>()->setEnabled(false);
             if (frame == 24)
                 for (int k = 0; k < 6; ++k) r.statics[r.rng() % r.statics.size()]->transform().translate({0.5f, 0, 0.3f});
             if (frame == 28) r.runner->getComponent<Rigidbody>()->setEnabled(true);
         }},
        {"another object changes parents",
         [](Rig& r, int frame) {
             // Every shape then checks its own parents; the trail still moves on.
             if (!r.stray) r.stray = r.t.make("Stray");
             r.stray->setParent(frame % 2 ? r.statics[0] : nullptr);
         }},
        {"past every static and back",
         [](Rig& r, int frame) {
             // Past the rows (the trail then keeps a room reaching past them), beside them, with
             // a static made ahead of it out there, and back into the rows.
             if (frame == 10) r.runner->transform().translate({0, 0, 300});
             if (frame == 16) {
                 GameObject* o = r.t.make("Piece");
                 o->transform().setPosition(r.runner->transform().position() + Vec3(0, 0, 3));
                 auto* b = o->addComponent<BoxCollider>();
                 b->size = {6, 0.8f, 0.8f};
                 b->isTrigger = true;
                 r.statics.push_back(o);
             }
             if (frame == 30) r.runner->transform().translate({0, 0, -300});
             if (frame == 40) r.runner->transform().translate({-20, 0, 0});
             if (frame == 48) r.runner->transform().translate({20, 0, 0});
         }},
        {"statics refiled",
         [](Rig& r, int frame) {
             if (frame == 15 || frame == 35)  // enough at once that the static grid is built again
                 for (GameObject* o : r.statics) o->transform().translate({0, 0, frame == 15 ? 0.4f : -0.4f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        for (int i = 0; i < 300; ++i) {
            GameObject* o = r.t.make("Piece");
            o->transform().setPosition({static_cast<float>(i % 5) * 1.5f - 3, 0, 4 + static_cast<float>(i) * 0.8f});
            auto* b = o->addComponent<BoxCollider>();
            b->size = {0.8f, 0.8f, 0.8f};
            b->isTrigger = true;
            r.statics.push_back(o);
        }
        r.runner = r.t.make("Runner");
        r.runner->addComponent<Rigidbody>()->isKinematic = true;
        for (int i = 0; i < 12; ++i) {
            GameObject* o = r.t.make("Item", r.runner);
            o->transform().setLocalPosition({0, 0, -1.5f * static_cast<float>(i)});
            o->addComponent<Counter>();
            auto* b = o->addComponent<BoxCollider>();
            b->size = {0.8f, 0.8f, 0.8f};
            b->isTrigger = true;
            r.trail.push_back(o);
        }
        PhysicsSystem& physics = r.t.world.system<PhysicsSystem>();
        for (int frame = 0; frame < 60; ++frame) {
            r.runner->transform().translate({0, 0, 0.35f});
            for (size_t i = 0; i < r.trail.size(); ++i) {
                Vec3 p = r.trail[i]->transform().localPosition();
                p.x = std::sin(static_cast<float>(frame) * 0.15f + static_cast<float>(i)) * 2.5f;
                r.trail[i]->transform().setLocalPosition(p);
            }
            c.act(r, frame);
            r.t.frames(1, 0.02f);
            std::vector<Collider*> all;
            for (GameObject* o : r.statics)
                if (o->activeInHierarchy()) all.push_back(o->getComponent<BoxCollider>());
            for (GameObject* o : r.trail)
                if (o->activeInHierarchy()) all.push_back(o->getComponent<BoxCollider>());
            auto expected = bruteForce(all);
            size_t found = 0;
            for (auto& [a, b] : expected) found += physics.touching(*a, *b);
            ASSERT_EQ(found, expected.size()) << "frame " << frame;
            ASSERT_EQ(physics.pairCount(), expected.size()) << "frame " << frame;
            for (GameObject* o : r.trail) {
                if (!o->activeInHierarchy()) continue;
                int inside = 0;
                for (auto& [a, b] : expected) inside += a->gameObject() == o || b->gameObject() == o;
                ASSERT_EQ(o->getComponent<Counter>()->inside, inside) << "frame " << frame << " " << o->name;
            }
        }
    }
}

// Contacts that start in one step are told in the order the shapes started taking part, however
// the statics lie in space and whichever moving shape meets them.
TEST(BroadPhase, EntersOfOneStepComeInTheOrderTheShapesStarted) {
    TestWorld t;
    std::vector<std::string> heard;
    struct Listener : Component {
        std::vector<std::string>* heard = nullptr;
        void OnTriggerEnter(Collider& other) override { heard->push_back(gameObject()->name + ">" + other.gameObject()->name); }
    };
    // Statics made in an order unrelated to where they stand, on both sides of the movers' ids.
    const float xs[] = {2.5f, -1.0f, 0.5f, 3.0f, -2.5f, 1.0f};
    std::vector<std::string> statics;
    auto makeStatic = [&](int i) {
        GameObject* o = t.make("S" + std::to_string(i));
        o->transform().setPosition({xs[i], 0, 0});
        o->addComponent<BoxCollider>()->isTrigger = true;
        statics.push_back(o->name);
    };
    for (int i = 0; i < 3; ++i) makeStatic(i);
    std::vector<GameObject*> movers;
    for (int m = 0; m < 2; ++m) {
        GameObject* o = t.make("M" + std::to_string(m));
        o->transform().setPosition({0, m == 0 ? -0.6f : 0.6f, 50.0f + 10.0f * static_cast<float>(m)});  // never each other
        o->addComponent<Rigidbody>()->isKinematic = true;
        o->addComponent<Listener>()->heard = &heard;
        o->addComponent<BoxCollider>()->size = {8, 1, 1};
        o->getComponent<BoxCollider>()->isTrigger = true;
        movers.push_back(o);
    }
    for (int i = 3; i < 6; ++i) makeStatic(i);
    t.frames(2, 0.02f);
    EXPECT_TRUE(heard.empty());
    // The second mover (a later id) and the first arrive in one step; then a teleport back and forth.
    for (int round = 0; round < 2; ++round) {
        for (GameObject* m : movers) m->transform().setPosition({0, m->transform().position().y, 0});
        t.frames(1, 0.02f);
        // By the pair of ids: statics made before both movers pair under their own id first.
        std::vector<std::string> expected;
        for (int i = 0; i < 3; ++i)
            for (const char* m : {"M0>", "M1>"}) expected.push_back(m + statics[i]);
        for (const char* m : {"M0>", "M1>"})
            for (int i = 3; i < 6; ++i) expected.push_back(m + statics[i]);
        EXPECT_EQ(heard, expected) << "round " << round;
        heard.clear();
        for (GameObject* m : movers) m->transform().translate({0, 0, 100});
        t.frames(1, 0.02f);
    }
}
