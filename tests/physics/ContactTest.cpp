#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
using Lines = std::vector<std::string>;

// One physics step per frame.
struct PhysicsWorld : TestWorld {
    PhysicsWorld() {
        contactLog().take();
        contactLog().collisions.clear();
    }
    void step(int n = 1) { frames(n, 0.02f); }
    GameObject* boxAt(const std::string& name, Vec3 pos, bool trigger = false, GameObject* parent = nullptr) {
        GameObject* g = make(name, parent);
        g->transform().setPosition(pos);
        g->addComponent<Recorder>();
        g->addComponent<BoxCollider>()->isTrigger = trigger;
        return g;
    }
    GameObject* mover(const std::string& name, Vec3 pos, bool trigger = true) {
        GameObject* g = boxAt(name, pos, trigger);
        g->addComponent<Rigidbody>()->isKinematic = true;
        return g;
    }
    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }
};

Lines log() { return contactLog().take(); }
}  // namespace

TEST(Contacts, TriggerEntersOnceAndExitsWhenApart) {
    PhysicsWorld w;
    GameObject* coin = w.boxAt("Coin", {0, 0, 5}, true);
    GameObject* runner = w.mover("Runner", {0, 0, 0}, false);
    w.step();
    EXPECT_EQ(log(), Lines{});
    runner->transform().setPosition({0, 0, 4.5f});
    w.step(3);
    // The coin's shape took part first, so its object hears first.
    EXPECT_EQ(log(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
    runner->transform().setPosition({0, 0, 7});
    w.step(2);
    EXPECT_EQ(log(), (Lines{"Coin exit Runner", "Runner exit Coin"}));
    (void)coin;
}

TEST(Contacts, NeedAMovingShapeAndNeverJoinPartsOfOneBody) {
    PhysicsWorld w;
    w.boxAt("StaticA", {0, 0, 0}, true);
    w.boxAt("StaticB", {0.5f, 0, 0}, true);
    GameObject* body = w.make("Body");
    body->addComponent<Rigidbody>();
    w.boxAt("PartA", {10, 0, 0}, true, body);
    w.boxAt("PartB", {10.5f, 0, 0}, true, body);
    w.step(2);
    EXPECT_EQ(log(), Lines{});
    EXPECT_EQ(w.physics().movingShapeCount(), 2u);
    // A body added above a static shape makes it move with the body.
    GameObject* staticA = w.world.find("StaticA");
    staticA->addComponent<Rigidbody>();
    w.step();
    EXPECT_EQ(log(), (Lines{"StaticA enter StaticB", "StaticB enter StaticA"}));
}

TEST(Contacts, EndingAShapeReportsTheExitAtOnceToTheSidesStillThere) {
    struct Case {
        const char* what;
        std::function<void(GameObject* coin, TestWorld& w)> end;
        Lines expected;
    } cases[] = {
        {"collider disabled", [](GameObject* c, TestWorld&) { c->getComponent<BoxCollider>()->setEnabled(false); },
         {"Coin exit Runner", "Runner exit Coin"}},
        {"object deactivated", [](GameObject* c, TestWorld&) { c->setActive(false); }, {"Runner exit Coin"}},
        {"parent deactivated", [](GameObject* c, TestWorld&) { c->parent()->setActive(false); }, {"Runner exit Coin"}},
        {"collider destroyed", [](GameObject* c, TestWorld& w) { w.world.destroyImmediate(c->getComponent<BoxCollider>()); },
         {"Coin exit Runner", "Runner exit Coin"}},
        {"object destroyed", [](GameObject* c, TestWorld& w) { w.world.destroyImmediate(c); }, {"Runner exit Coin"}},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        GameObject* holder = w.make("Holder");
        GameObject* coin = w.boxAt("Coin", {0, 0, 0}, true, holder);
        w.mover("Runner", {0, 0, 0.5f});
        w.step();
        ASSERT_EQ(log().size(), 2u) << c.what;
        c.end(coin, w);
        EXPECT_EQ(log(), c.expected) << c.what;
        w.step(2);
        EXPECT_EQ(log(), Lines{}) << c.what << ": nothing more";
        EXPECT_EQ(w.physics().pairCount(), 0u) << c.what;
    }
}

namespace {
// Destroys its target in its next Update, as game code does.
struct Destroyer : Component {
    Ref<GameObject> target;
    void Update() override {
        if (!target) return;
        World::current().destroy(target.get());
        contactLog().lines.push_back("destroy asked");
        target = nullptr;
    }
};
}  // namespace

TEST(Contacts, ADestroyAtTheEndOfTheFrameEndsTheContactThen) {
    PhysicsWorld w;
    GameObject* coin = w.boxAt("Coin", {0, 0, 0}, true);
    w.mover("Runner", {0, 0, 0.5f});
    w.step();
    log();
    w.make("Destroyer")->addComponent<Destroyer>()->target = coin;
    w.step();
    EXPECT_EQ(log(), (Lines{"destroy asked", "Runner exit Coin"}));
    EXPECT_EQ(w.physics().pairCount(), 0u);
}

TEST(Contacts, ReEnabledShapeEntersAgain) {
    PhysicsWorld w;
    GameObject* coin = w.boxAt("Coin", {0, 0, 0}, true);
    w.mover("Runner", {0, 0, 0.5f});
    w.step();
    log();
    auto* shape = coin->getComponent<BoxCollider>();
    shape->setEnabled(false);
    shape->setEnabled(true);
    EXPECT_EQ(log(), (Lines{"Coin exit Runner", "Runner exit Coin"}));
    w.step();
    // The coin's shape took part again after the runner's: the runner hears first now.
    EXPECT_EQ(log(), (Lines{"Runner enter Coin", "Coin enter Runner"}));
}

TEST(Contacts, StepOrderIsExitsThenEntersByShapeAge) {
    PhysicsWorld w;
    GameObject* a = w.boxAt("A", {0, 0, 0}, true);
    GameObject* b = w.boxAt("B", {20, 0, 0}, true);
    GameObject* c = w.boxAt("C", {40, 0, 0}, true);
    GameObject* runner = w.mover("Runner", {0, 0, 0.5f});
    GameObject* other = w.mover("Other", {40, 0, 0.5f});
    w.step();
    EXPECT_EQ(log(), (Lines{"A enter Runner", "Runner enter A", "C enter Other", "Other enter C"}));
    runner->transform().setPosition({20, 0, 0.5f});  // leaves A, meets B
    other->transform().setPosition({0, 0, 0.5f});    // leaves C, meets A
    w.step();
    EXPECT_EQ(log(), (Lines{"A exit Runner", "Runner exit A", "C exit Other", "Other exit C", "A enter Other",
                            "Other enter A", "B enter Runner", "Runner enter B"}));
    (void)a, (void)b, (void)c;
}

namespace {
// Disables its partner's shape when told of an enter.
struct Bouncer : Component {
    void OnTriggerEnter(Collider& other) override { other.setEnabled(false); }
};
}  // namespace

TEST(Contacts, AReactionThatEndsTheContactSparesThePartnerItsEnter) {
    PhysicsWorld w;
    GameObject* gate = w.boxAt("Gate", {0, 0, 0}, true);
    gate->addComponent<Bouncer>();
    w.mover("Runner", {0, 0, 0.5f});
    w.step();
    // The gate heard of the enter and took the runner's shape away: it hears the exit; the runner,
    // never told of the enter, hears nothing.
    EXPECT_EQ(log(), (Lines{"Gate enter Runner", "Gate exit Runner"}));
}

namespace {
// Destroys what touches it at once and makes a new shape in its place.
struct Shredder : Component {
    void OnTriggerEnter(Collider& other) override {
        contactLog().lines.push_back("shred " + other.gameObject()->name);
        World& w = World::current();
        w.destroyImmediate(other.gameObject());
        GameObject* fresh = w.createObject("Fresh");
        fresh->transform().setPosition({50, 0, 0});
        fresh->addComponent<BoxCollider>()->isTrigger = true;
    }
};
}  // namespace

TEST(Contacts, ReactionsMayDestroyAndCreateShapesWhileContactsAreReported) {
    PhysicsWorld w;
    GameObject* shredder = w.boxAt("Shredder", {0, 0, 0}, true);
    shredder->transform().setLocalScale({10, 1, 1});
    shredder->addComponent<Shredder>();
    w.mover("A", {-2, 0, 0.5f});
    w.mover("B", {2, 0, 0.5f});
    w.step();
    // A and B are gone before hearing of their enter; the shredder, told of each enter, hears
    // each exit as its victim goes.
    EXPECT_EQ(log(), (Lines{"Shredder enter A", "shred A", "Shredder exit A", "Shredder enter B", "shred B", "Shredder exit B"}));
    EXPECT_EQ(w.physics().pairCount(), 0u);
    w.mover("C", {0, 0, 0.5f});
    w.step();
    EXPECT_EQ(log(), (Lines{"Shredder enter C", "shred C", "Shredder exit C"}));
}

TEST(Contacts, ComponentsHearContactsWhetherEnabledOrNotButNotWhenInactive) {
    PhysicsWorld w;
    GameObject* coin = w.boxAt("Coin", {0, 0, 0}, true);
    coin->getComponent<Recorder>()->setEnabled(false);
    w.mover("Runner", {0, 0, 0.5f});
    w.step();
    EXPECT_EQ(log(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
}

TEST(Contacts, SolidsCollideWithPointVelocityAndImpulse) {
    PhysicsWorld w;
    GameObject* wall = w.boxAt("Wall", {0, 0, 10});
    wall->transform().setLocalScale({10, 10, 1});
    GameObject* ball = w.make("Ball");
    ball->addComponent<Recorder>();
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    auto* body = ball->addComponent<Rigidbody>();
    body->velocity = {0, 0, 10};  // carried by the step: 0.2 per step
    body->mass = 2;
    w.step(46);  // z = 9.2: the sphere reaches 9.7, past the wall's face at 9.5
    ASSERT_EQ(log(), (Lines{"Wall hit Ball", "Ball hit Wall"}));
    ASSERT_EQ(contactLog().collisions.size(), 2u);
    const Collision& onBall = contactLog().collisions[1];
    EXPECT_NEAR(glm::distance(onBall.relativeVelocity, Vec3(0, 0, -10)), 0, 1e-3f);
    ASSERT_EQ(onBall.contactCount(), 1);
    EXPECT_NEAR(glm::distance(onBall.getContact(0).normal, Vec3(0, 0, -1)), 0, 1e-4f);  // pushes the ball back
    EXPECT_NEAR(onBall.getContact(0).point.z, 9.5f, 1e-3f);
    EXPECT_LT(onBall.getContact(0).separation, 0);
    EXPECT_NEAR(glm::distance(onBall.impulse, Vec3(0, 0, -20)), 0, 1e-2f);  // mass 2 times 10
    const Collision& onWall = contactLog().collisions[0];
    EXPECT_NEAR(glm::distance(onWall.relativeVelocity, Vec3(0, 0, 10)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(onWall.impulse, Vec3(0, 0, 20)), 0, 1e-2f);
    EXPECT_EQ(onWall.rigidbody, body);
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onWall.gameObject, ball);
    // Nothing pushes it back: it goes through and out the far side.
    w.step(10);
    EXPECT_EQ(log(), (Lines{"Wall part Ball", "Ball part Wall"}));
}

TEST(Contacts, ATriggerWithASolidIsATriggerContactAndSwitchingKindRestartsIt) {
    PhysicsWorld w;
    GameObject* gate = w.boxAt("Gate", {0, 0, 0}, false);
    w.mover("Runner", {0, 0, 0.5f}, false);
    w.step();
    EXPECT_EQ(log(), (Lines{"Gate hit Runner", "Runner hit Gate"}));
    gate->getComponent<BoxCollider>()->isTrigger = true;
    gate->getComponent<BoxCollider>()->shapeChanged();
    w.step();
    EXPECT_EQ(log(), (Lines{"Gate part Runner", "Runner part Gate", "Gate enter Runner", "Runner enter Gate"}));
}

TEST(Contacts, StaticShapesMovedOrAdoptedByABodyAreFollowed) {
    PhysicsWorld w;
    GameObject* runner = w.mover("Runner", {0, 0, 0}, true);
    GameObject* piece = w.boxAt("Piece", {0, 0, 3}, true);
    GameObject* next = w.boxAt("Next", {0, 0, 6}, true);
    w.step();
    EXPECT_EQ(log(), Lines{});
    // Code moves a static shape onto the runner.
    piece->transform().setPosition({0, 0, 0.5f});
    w.step();
    EXPECT_EQ(log(), (Lines{"Runner enter Piece", "Piece enter Runner"}));
    // The piece joins the runner's body: the pair ends (one body), and the piece now moves with it.
    piece->setParent(runner);
    piece->transform().setLocalPosition({0, 0, 1});
    w.step();
    EXPECT_EQ(log(), (Lines{"Runner exit Piece", "Piece exit Runner"}));
    runner->transform().setPosition({0, 0, 4.5f});  // the piece is at 5.5, inside Next
    w.step();
    EXPECT_EQ(log(), (Lines{"Piece enter Next", "Next enter Piece"}));
    // Knocked off: static again, left behind.
    piece->setParent(nullptr);
    runner->transform().setPosition({0, 0, 20});
    w.step();
    EXPECT_EQ(log(), (Lines{"Piece exit Next", "Next exit Piece"}));
}

TEST(Contacts, ShapeSizeChangesAreSeen) {
    PhysicsWorld w;
    GameObject* coin = w.boxAt("Coin", {0, 0, 3}, true);
    w.mover("Runner", {0, 0, 0});
    w.step();
    EXPECT_EQ(log(), Lines{});
    coin->getComponent<BoxCollider>()->size = {1, 1, 6};
    coin->getComponent<BoxCollider>()->shapeChanged();
    w.step();
    EXPECT_EQ(log(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
}

TEST(Contacts, StillStaticShapesCostNoLookAndMovedOnesAreSeenWhateverMovedThem) {
    PhysicsWorld w;
    GameObject* shelf = w.make("Shelf");
    GameObject* piece = w.boxAt("Piece", {0, 0, 10}, true, shelf);
    GameObject* runner = w.mover("Runner", {0, 0, 0});
    for (int i = 0; i < 200; ++i) w.boxAt("Still", {50.0f + static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2}, true);
    w.step(2);
    EXPECT_EQ(log(), Lines{});
    const size_t rebuilds = w.physics().staticRebuilds();
    // The piece's parent moves it onto the runner: seen, though the piece itself kept its place.
    shelf->transform().setPosition({0, 0, -10});
    w.step();
    EXPECT_EQ(log(), (Lines{"Piece enter Runner", "Runner enter Piece"}));
    // Turned about its parent out of the runner's way again.
    shelf->transform().setEulerAngles({0, 90, 0});
    w.step();
    EXPECT_EQ(log(), (Lines{"Piece exit Runner", "Runner exit Piece"}));
    // The runner moves into the still ones; none of them was looked at again, none refiled.
    runner->transform().setPosition({50, 0, 0});
    w.step();
    EXPECT_EQ(log(), (Lines{"Runner enter Still", "Still enter Runner"}));
    EXPECT_EQ(w.physics().staticRebuilds(), rebuilds);
}
