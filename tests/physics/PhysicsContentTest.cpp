/*
 * Builds objects with bodies and shapes from JSON, checks the values read, then checks that a
 * copied hierarchy keeps them. Last, a copy is put into a world with a runner, to show by their
 * contacts that the shape's centre and size count in physics too.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(PhysicsContent, ShapesAndBodiesReadFromContentAndCopyWithTemplates) {
    TestWorld t;
    // The contact log is shared between tests, so lines left by an earlier one are dropped first.
    contactLog().take();
    Json doc = Json::parse(R"({"objects": [
        {"name": "Runner", "layer": 10, "components": [
            {"type": "Rigidbody", "isKinematic": true, "velocity": [0, 0, 5], "mass": 2},
            {"type": "SphereCollider", "center": [0, 0.5, 0], "radius": 0.75, "isTrigger": true}]},
        {"name": "Coin", "position": [0, 0, 3], "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 0.5], "isTrigger": true, "enabled": false}]}
    ]})");
    auto roots = ContentLoader::buildObjects(doc, "physics.json");
    auto* body = roots[0]->getComponent<Rigidbody>();
    auto* ball = roots[0]->getComponent<SphereCollider>();
    auto* box = roots[1]->getComponent<BoxCollider>();
    ASSERT_TRUE(body && ball && box);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->velocity, Vec3(0, 0, 5));
    EXPECT_EQ(body->mass, 2);
    EXPECT_EQ(ball->center, Vec3(0, 0.5f, 0));
    EXPECT_EQ(ball->radius, 0.75f);
    EXPECT_TRUE(ball->isTrigger);
    EXPECT_EQ(box->size, Vec3(2, 2, 0.5f));
    EXPECT_FALSE(box->enabled());

    auto copy = ContentLoader::copyHierarchy(*roots[1]);
    auto* copied = copy->getComponent<BoxCollider>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->center, Vec3(0, 1, 0));
    EXPECT_EQ(copied->size, Vec3(2, 2, 0.5f));
    EXPECT_TRUE(copied->isTrigger);

    // The shape's centre and size place it: a copy of the coin standing where a runner is.
    GameObject* runner = t.make("Runner");
    runner->addComponent<Recorder>();
    // The body makes the runner's shape a moving one; two static shapes would never be paired.
    runner->addComponent<Rigidbody>()->isKinematic = true;
    runner->addComponent<SphereCollider>()->radius = 0.2f;
    GameObject* coin = t.world.instantiate(*roots[1]);
    coin->addComponent<Recorder>();
    // The copy comes from a collider switched off in the content, so it must be enabled to take
    // part. That happens after the runner's shape joined, which is why the runner hears first
    // below.
    coin->getComponent<BoxCollider>()->setEnabled(true);
    coin->transform().setPosition({0, 0.3f, 0});  // its box reaches from y 0.3 to 2.3: above the ball
    t.frames(1, 0.02f);
    EXPECT_EQ(contactLog().take(), std::vector<std::string>{});
    coin->transform().setPosition({0, 0.1f, 0});  // from 0.1: down to the ball's top at 0.2
    t.frames(1, 0.02f);
    EXPECT_EQ(contactLog().take(), (std::vector<std::string>{"Runner enter Coin", "Coin enter Runner"}));
}
