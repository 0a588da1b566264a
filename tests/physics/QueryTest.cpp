/*
 * Asks the world about its shapes through the static Physics calls: rays, overlap spheres and rays
 * from the screen. QueryWorld places boxes and balls on chosen layers, and the tests query them
 * directly, mostly without running a frame, since queries must answer from the shapes' present
 * state. Masks and the trigger setting narrow what a query may find.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
struct QueryWorld : TestWorld {
    BoxCollider* box(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}, int layer = 0, bool trigger = false) {
        GameObject* g = make(name);
        g->transform().setPosition(pos);
        g->setLayer(layer);
        auto* b = g->addComponent<BoxCollider>();
        // Set after the collider was added and without a shapeChanged call; the queries below
        // still depend on the new size.
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    SphereCollider* ball(const std::string& name, Vec3 pos, float radius, int layer = 0) {
        GameObject* g = make(name);
        g->transform().setPosition(pos);
        g->setLayer(layer);
        auto* s = g->addComponent<SphereCollider>();
        s->radius = radius;
        return s;
    }
};

std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject()->name);
    return out;
}
}  // namespace

TEST(Queries, RaycastFindsTheNearestShapeOnTheMaskWithinReach) {
    QueryWorld w;
    w.box("Far", {0, 0, 10});
    w.box("Near", {0, 0, 5}, {1, 1, 1}, 3);
    w.box("Trigger", {0, 0, 2}, {1, 1, 1}, 0, true);
    w.ball("Aside", {3, 0, 4}, 1);
    // Boxes are 1 deep, so the front faces stand half a unit before the centres: 1.5, 4.5 and 9.5.
    // Leaving out triggers uncovers Near, and mask 1, which is layer 0 alone, uncovers Far. The
    // ball spans x 2 to 4 and is never on the ray.
    struct Case {
        const char* what;
        int mask;
        QueryTriggers triggers;
        float reach;
        const char* expected;  // "" for no hit
        float distance;
    } cases[] = {
        {"everything", -1, QueryTriggers::Collide, 100, "Trigger", 1.5f},
        {"no triggers", -1, QueryTriggers::Ignore, 100, "Near", 4.5f},
        {"only layer 0 solids", 1, QueryTriggers::Ignore, 100, "Far", 9.5f},
        {"layer 3", 1 << 3, QueryTriggers::Collide, 100, "Near", 4.5f},
        {"short reach", -1, QueryTriggers::Ignore, 4, "", 0},
        {"empty mask", 0, QueryTriggers::Collide, 100, "", 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool any = Physics::raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, c.reach, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected[0] != 0) << c.what;
        if (!any) continue;
        EXPECT_EQ(hit.gameObject()->name, c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        // The ray starts at the origin and runs along z, so the hit point's z equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.what;
        EXPECT_EQ(hit.normal, Vec3(0, 0, -1)) << c.what;
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
    }
    // Hits come nearest first, though Far was created first, and triggers are included by default.
    auto all = Physics::raycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name, "Trigger");
    EXPECT_EQ(all[2].gameObject()->name, "Far");
}

TEST(Queries, SeeShapesWhereTheyAreNowNotAtTheLastStep) {
    QueryWorld w;
    BoxCollider* b = w.box("Mover", {0, 0, 5});
    b->gameObject()->addComponent<Rigidbody>();
    // This step lets physics see the box at z 5. The move that follows has no step after it, so an
    // answer of 4.5 instead of 49.5 would mean the old place was used.
    w.frames(1, 0.02f);
    b->transform().setPosition({0, 0, 50});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100));
    EXPECT_NEAR(hit.distance, 49.5f, 1e-4f);
    // A shape added this frame is seen too; one disabled is not.
    w.box("New", {0, 0, 3});
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "New");
    // Disabling works at once, with no step: the same ray now passes on to the box behind.
    hit.collider->setEnabled(false);
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "Mover");
    EXPECT_EQ(hit.rigidbody, b->gameObject()->getComponent<Rigidbody>());
}

TEST(Queries, OverlapSphereListsTouchedShapesInTheOrderTheyTookPart) {
    QueryWorld w;
    w.ball("B", {2, 0, 0}, 0.5f);              // reaches 1.5: inside radius 2
    w.box("A", {-2.5f, 0, 0});                 // face at -2: exactly touching
    w.box("Out", {0, -2.6f, 0});               // face at 2.1
    // Half the square's diagonal is 0.707, so the corner comes down to 1.893, within 2. Unturned,
    // its face would stop at 2.1 like that of Out.
    w.box("Rotated", {0, 2.6f, 0})->transform().setEulerAngles({0, 0, 45});  // only its corner reaches in
    w.box("Layer9", {0, 0, 1}, {1, 1, 1}, 9);
    w.box("TriggerZone", {0, 0, -1}, {1, 1, 1}, 0, true);
    // The order is that of creation, not of distance. A is listed though it only touches, where
    // shapesOverlap would call touching shapes apart.
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2)), (std::vector<std::string>{"B", "A", "Rotated", "Layer9", "TriggerZone"}));
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2, 1 << 9)), std::vector<std::string>{"Layer9"});
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 2, -1, QueryTriggers::Ignore)),
              (std::vector<std::string>{"B", "A", "Rotated", "Layer9"}));
    // A negative radius finds nothing, even with shapes around the centre.
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, -1).empty());
}

TEST(Queries, AScreenPointRayFindsTheGroundUnderThePointer) {
    QueryWorld w;
    w.box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 8);
    w.box("Wall", {0, 0, 30}, {100, 10, 1}, 0);
    GameObject* camObj = w.make("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 10, -10});
    camObj->transform().setEulerAngles({45, 0, 0});
    Camera* cam = camObj->addComponent<Camera>();
    Vec3 target(3, 0, 4);
    // A round trip: the ground point is projected to the screen, and the ray back through that
    // pixel must land on it again. The depth in screen.z is not passed on.
    Vec3 screen = cam->worldToScreenPoint(target);
    Ray ray;
    ASSERT_TRUE(Physics::screenPointToRay({screen.x, screen.y}, ray));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit, 1000, LayerMask::getMask({"Ground"})));
    EXPECT_NEAR(glm::distance(hit.point, target), 0, 1e-3f);
    EXPECT_EQ(hit.gameObject()->name, "Ground");
    // The tag alone is not enough; a disabled camera does not serve as the main one.
    cam->setEnabled(false);
    EXPECT_FALSE(Physics::screenPointToRay({0, 0}, ray));  // no main camera
}

TEST(Queries, WithoutShapesOrWorldNothingIsHit) {
    RaycastHit hit;
    // These two calls run before any world is made in this test, so w must stay declared below
    // them. The last call then covers a world that has no shapes.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0), 10).empty());
    QueryWorld w;
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit));
}
