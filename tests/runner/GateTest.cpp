/*
 * Checks what gates do to pieces of the runner's stack and how the pieces' surfaces follow. A
 * clothing gate raises a piece's stage, which swaps the shown child model, the collision shape and
 * the dress count. A pattern gate writes its own name into the piece's pattern key, and the
 * controller on the shown model then moves the surface to the material that key maps to. Most
 * tests place the gate far away and call onContact by hand, then step frames to let timed locks
 * run out. Fabric blends draw on one material pool shared by all tests, so its counts are compared
 * with a baseline.
 */
#include <gtest/gtest.h>

#include <set>

#include "runner/RunnerFixture.h"

using namespace runnertest;
using game::CollectibleBehaviour;
using game::DressController;

namespace {
// Returns the index of the active child only when exactly one is active, otherwise -2. With
// children off, on, off it gives 1; with two on, count is 2 and the result is -2, so a stage
// change that forgets to hide the old model fails the comparison.
int shownModel(const CollectibleBehaviour* item) {
    int shown = -1, count = 0;
    GameObject* g = item->gameObject();
    for (int i = 0; i < g->childCount(); ++i)
        if (g->child(i)->activeSelf()) {
            shown = i;
            ++count;
        }
    return count == 1 ? shown : -2;
}
}  // namespace

TEST(ClothingGate, RaisesTheStageAndCountsEachDressOnce) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* item = t.stacked(0);
    // The run is not started and the gate stands at 300, so the piece meets it only through the
    // onContact calls below.
    GameObject* gate = t.across("Transformer", "Gate", 300);
    EXPECT_EQ(shownModel(item), 0);

    item->onContact(*gate);
    EXPECT_EQ(item->objectIndex, 1);
    EXPECT_EQ(shownModel(item), 1);
    EXPECT_FLOAT_EQ(item->joinFactor, 3);  // already from stage 1
    // Holds whether the fabric shape has been removed or merely switched off; the reference is
    // tested first because it may be empty.
    EXPECT_FALSE(item->fabricCollider && item->fabricCollider->enabled());
    EXPECT_TRUE(item->DressCollider->enabled());
    EXPECT_EQ(t.runner->dresscount, 0);  // stage 1 is not a dress yet
    EXPECT_EQ(item->gameObject()->getComponent<engine::Animator>()->currentStateName(), "ChangePatternAnimation");
    EXPECT_EQ(item->dressController.get(), item->gameObject()->child(1)->getComponent<DressController>());

    // A second gate within the second does nothing.
    t.frames(30);
    item->onContact(*gate);
    EXPECT_EQ(item->objectIndex, 1);
    t.frames(31);
    // 30 and 31 frames at 60 per second make 61, just past the one second during which the piece
    // ignores gates.
    ASSERT_TRUE(item->changeable);

    item->onContact(*gate);
    EXPECT_EQ(item->objectIndex, 2);
    EXPECT_TRUE(item->isDrees);
    EXPECT_EQ(t.runner->dresscount, 1);
    t.frames(61);
    // Going from stage 2 to 3 passes a gate as a dress already, so the count has to stay at 1
    // while the stage still rises.
    item->onContact(*gate);
    EXPECT_EQ(item->objectIndex, 3);
    EXPECT_EQ(t.runner->dresscount, 1);  // counted once
}

TEST(ClothingGate, LeavesTheHeadOfTheStackAsItIs) {
    RunnerFixture t;
    t.start();
    t.headItem->onContact(*t.across("Transformer", "Gate", 300));
    EXPECT_EQ(t.headItem->objectIndex, 0);
    EXPECT_EQ(t.runner->dresscount, 0);
}

TEST(ClothingGate, WorksThroughContactsAsTheStackRunsThroughIt) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* a = t.stacked(0);
    CollectibleBehaviour* b = t.stacked(0);
    t.across("Transformer", "Gate", 10);
    t.runner->StartGame();
    // The result of the wait is not asserted: if the head fails to pass 12 within 3 seconds, the
    // stage checks below are what report it.
    t.until([&] { return t.head->transform().position().z > 12; }, 3);
    // Exactly 1 also shows that one pass through the gate raises a piece by a single stage,
    // however many frames the shapes overlap.
    EXPECT_EQ(a->objectIndex, 1);
    EXPECT_EQ(b->objectIndex, 1);
    EXPECT_EQ(t.headItem->objectIndex, 0);
}

TEST(PatternGate, TakesTheGatesNameAsItsPatternAfterTheStagesDelay) {
    // In both rows the piece stays locked for another 0.25 s after its key changes: 0.25 to 0.5
    // for fabric, 0.1 to 0.35 for a dress.
    struct Case {
        int stage;
        double keyAfter;   // seconds until the pattern key changes
        double freeAfter;  // seconds until gates act on it again
    } cases[] = {{0, 0.25, 0.5}, {2, 0.1, 0.35}};
    for (const Case& c : cases) {
        RunnerFixture t;
        t.start();
        CollectibleBehaviour* item = t.stacked(c.stage);
        // The gate borrows the piece's target while it acts, so the old one is kept to check that
        // it is put back once the key has changed.
        GameObject* before = item->target.get();
        GameObject* gate = t.across("PatternChanger", "Stripes", 300);
        GameObject* other = t.across("PatternChanger", "Dots", 300);
        const double start = t.world.time.time;
        item->onContact(*gate);
        EXPECT_EQ(item->target.get(), gate) << c.stage;
        EXPECT_FALSE(item->changeable);
        item->onContact(*other);  // a second gate while the first acts does nothing
        ASSERT_TRUE(t.until([&] { return item->patternName == "Stripes"; }, 1)) << c.stage;
        // The change can only be seen at a frame boundary, hence the tolerance of one frame plus a
        // little for rounding.
        EXPECT_NEAR(t.world.time.time - start, c.keyAfter, 1.0 / 60 + 1e-6) << c.stage;
        EXPECT_EQ(item->target.get(), before);
        ASSERT_TRUE(t.until([&] { return item->changeable; }, 1));
        EXPECT_NEAR(t.world.time.time - start, c.freeAfter, 1.0 / 60 + 1e-6) << c.stage;
        // Checked again after the lock ends: the contact with Dots was dropped, not held back to
        // act later.
        EXPECT_EQ(item->patternName, "Stripes");
    }
}

TEST(DressController, TheLaterOfTwoEqualKeysWinsAndPatternNamesMapToMaterials) {
    RunnerFixture t;
    GameObject* g = t.make("Model");
    auto* dc = g->addComponent<DressController>();
    auto a = std::make_shared<engine::Material>(), b = std::make_shared<engine::Material>(), c = std::make_shared<engine::Material>();
    // Names and materials pair up by index. Dots appears at 0 and 2, so the third material
    // replaces the first and two entries remain.
    dc->patternNames = {"Dots", "Stripes", "Dots"};
    dc->patternMats = {a, b, c};
    dc->getPatterns();
    EXPECT_EQ(dc->patternDic.size(), 2u);
    EXPECT_EQ(dc->patternDic["Dots"], c);
    EXPECT_EQ(dc->patternDic["Stripes"], b);
}

TEST(DressController, TriangleWaveRisesAndFallsOverTwiceItsLength) {
    // With length 2 the wave repeats every 4: 3 is on the way down and gives 4 - 3 = 1, while 5 is
    // 1 into the next wave and gives 1.
    struct Case {
        double x, length, expected;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {0.25, 1, 0.25}, {1.75, 1, 0.25}};
    for (const Case& c : cases) EXPECT_NEAR(DressController::tri(c.x, c.length), c.expected, 1e-6) << c.x << "," << c.length;
}

TEST(DressController, DressesTakeThePatternAtOnceFabricCreepsTowardIt) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* fabric = t.stacked(0);
    CollectibleBehaviour* dress = t.stacked(2);
    fabric->patternName = dress->patternName = "Stripes";
    t.frames(1);
    auto* dressMesh = dress->gameObject()->child(2)->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(dressMesh->sharedMaterial(), t.stripes);
    EXPECT_EQ(dress->dressMat, t.stripes);

    auto* cloth = fabric->gameObject()->child(0)->getComponent<engine::SkinnedMeshRenderer>();
    EXPECT_NE(cloth->sharedMaterial(), t.stripes);  // its own copy, blended frame by frame
    EXPECT_EQ(fabric->dressMat, t.stripes);
    const float g0 = cloth->sharedMaterial()->color.g;
    t.frames(90);
    // Green must have dropped from its first blended value yet not gone below the pattern's own,
    // apart from rounding: the blend moves toward the target without overshooting.
    EXPECT_LT(cloth->sharedMaterial()->color.g, g0);
    EXPECT_GT(cloth->sharedMaterial()->color.g, t.stripes->color.g - 1e-4f);

    // An unknown key leaves the surfaces and the dress material as they are.
    dress->patternName = "Nowhere";
    t.frames(1);
    EXPECT_EQ(dressMesh->sharedMaterial(), t.stripes);
    EXPECT_EQ(dress->dressMat, t.stripes);
}

TEST(DressController, FabricBlendsDrawAsAnOwnCopyWouldAndEndOnTheSharedMaterialOnlyWhenItDrawsTheSame) {
    // The surface creeps toward the pattern on a lent material; every frame it must draw what an
    // own copy blended the same way draws, and it may go back to the pattern's shared material only
    // once that draws the same too (a property only the start has keeps it on its blend).
    auto glossy = std::make_shared<engine::Material>(engine::Color(0.2f, 0.9f, 0.4f, 1), "glossy");
    glossy->setFloat("_Glossiness", 0.9f);
    struct Case {
        const char* what;
        std::shared_ptr<engine::Material> start;  // none: the piece's own plain material
        bool endsShared;
    } cases[] = {{"from plain", nullptr, true}, {"from a glossy look", glossy, false}};
    for (const Case& c : cases) {
        RunnerFixture t;
        // Giving the pattern a texture and an emission colour makes the comparison cover more than
        // the base colour.
        t.stripes->texture = engine::Texture::pattern(engine::Texture::Pattern::Stripes, engine::Color::white(), engine::Color::black());
        t.stripes->setColor("_EmissionColor", engine::Color(0.1f, 0, 0, 1));
        t.start();
        CollectibleBehaviour* fabric = t.stacked(0);
        auto* cloth = fabric->gameObject()->child(0)->getComponent<engine::SkinnedMeshRenderer>();
        if (c.start) cloth->setSharedMaterial(c.start);
        // The pool is static and outlives a single fixture, so only the difference from this count
        // means anything.
        const int lentBefore = DressController::blendMaterials().lent();
        // A copy by value, so blending the reference leaves the surface's material untouched.
        engine::Material reference = *cloth->drawMaterial();
        fabric->patternName = "Stripes";
        int frames = 0;
        // Stops after 3600 frames, a minute of play. The glossy case is expected to use them all,
        // since it does not reach the shared material.
        for (; frames < 60 * 60 && cloth->sharedMaterial() != t.stripes; ++frames) {
            t.frames(1);
            // Blended from its own last state, not from the start, so the steps add up. The factor
            // swings between 0 and 1: at 3 s, tri(3, 2) is 1 and the factor 0.5. It is read after
            // the frame has run, so that it uses that frame's time.
            reference.lerp(reference, *t.stripes, DressController::tri(engine::Time::time(), 2) * 0.5f);
            ASSERT_TRUE(cloth->drawMaterial()->drawsLike(reference)) << c.what << ", frame " << frames;
            if (cloth->sharedMaterial() != t.stripes) EXPECT_NE(cloth->sharedMaterial(), c.start ? c.start : t.plain) << c.what;
        }
        EXPECT_EQ(cloth->sharedMaterial() == t.stripes, c.endsShared) << c.what << " after " << frames << " frames";
        // A surface that ends on the shared material has returned its lent one; the glossy surface
        // still holds one.
        EXPECT_EQ(DressController::blendMaterials().lent(), lentBefore + (c.endsShared ? 0 : 1)) << c.what;
        if (!c.endsShared) EXPECT_FLOAT_EQ(cloth->sharedMaterial()->getFloat("_Glossiness"), 0.9f);
    }
}

TEST(DressController, BlendingSurfacesEachHaveTheirOwnLentMaterialWhichGoesBackWhenTheBlendEndsOrThePieceGoes) {
    RunnerFixture t;
    t.start();
    engine::MaterialPool& pool = DressController::blendMaterials();
    const int lentBefore = pool.lent();
    CollectibleBehaviour* a = t.stacked(0);
    CollectibleBehaviour* b = t.stacked(0);
    CollectibleBehaviour* c = t.stacked(0);
    auto cloth = [](CollectibleBehaviour* item) { return item->gameObject()->child(0)->getComponent<engine::SkinnedMeshRenderer>(); };
    for (CollectibleBehaviour* item : {a, b, c}) item->patternName = "Stripes";
    t.frames(1);
    // Being a set of pointers, it would shrink below three if two surfaces drew with the same
    // material.
    std::set<engine::Material*> lent;
    for (CollectibleBehaviour* item : {a, b, c}) lent.insert(cloth(item)->sharedMaterial().get());
    EXPECT_EQ(lent.size(), 3u);  // never one material for two blends
    EXPECT_EQ(lent.count(t.stripes.get()) + lent.count(t.plain.get()), 0u);
    EXPECT_EQ(pool.lent(), lentBefore + 3);

    // A piece destroyed mid-blend lets its material go; the others end on the shared material.
    engine::destroy(c->gameObject());
    t.frames(1);
    EXPECT_EQ(pool.lent(), lentBefore + 2);
    for (int f = 0; f < 60 * 60 && (cloth(a)->sharedMaterial() != t.stripes || cloth(b)->sharedMaterial() != t.stripes); ++f) t.frames(1);
    EXPECT_EQ(cloth(a)->sharedMaterial(), t.stripes);
    EXPECT_EQ(cloth(b)->sharedMaterial(), t.stripes);
    EXPECT_EQ(pool.lent(), lentBefore);

    // The next gate's blends reuse those materials: the pool does not grow.
    const int size = pool.size();
    // Sends both surfaces back the other way. Their earlier materials are free again by now, so
    // two new loans fit into the pool at its present size.
    a->patternName = b->patternName = "Plain";
    t.frames(1);
    EXPECT_EQ(pool.size(), size);
    EXPECT_NE(cloth(a)->sharedMaterial(), cloth(b)->sharedMaterial());
    EXPECT_EQ(pool.lent(), lentBefore + 2);
}

TEST(DressController, TheBlendRoutineMixesTheOldAndTheNewMaterial) {
    RunnerFixture t;
    t.start();
    CollectibleBehaviour* dress = t.stacked(2);
    t.frames(1);
    auto* dc = dress->gameObject()->child(2)->getComponent<DressController>();
    dress->patternName = "Stripes";
    LogCapture log;
    dc->setEnabled(false);  // keep the per-frame step from replacing the blend
    dc->startRoutine(dc->changePatternCRT());
    // True before any frame has run: starting the routine already carries out its first part.
    EXPECT_TRUE(dc->patternChange);
    t.frames(7);
    EXPECT_FALSE(dc->patternChange);
    EXPECT_TRUE(log.has("Matname==><Stripes"));
    // The routine keeps both ends of the blend, the material worn before the key changed and the
    // one the new key maps to.
    EXPECT_EQ(dc->prevMat, t.plain);
    EXPECT_EQ(dc->nextMat, t.stripes);
}

TEST(ClothingGate, SwapsShapesThatContentDidNotName) {
    // Level content cannot name two shapes of one object: the first is the fabric, the second the dress.
    RunnerFixture t;
    t.start();
    GameObject* g = t.make("Bare", t.staging);
    g->tag = "collectible";
    // The order of these two calls matters, because with no names given the first shape found is
    // taken as the fabric and the second as the dress.
    engine::BoxCollider* fabric = RunnerFixture::box(g, {1, 0.7f, 1});
    engine::BoxCollider* dress = RunnerFixture::box(g, {1, 1.4f, 0.9f}, {0, 0.7f, 0}, false);
    auto* item = g->addComponent<CollectibleBehaviour>();
    // This piece is built by hand instead of through stacked(), so its links to the runner and the
    // stack are set here, before it is placed.
    item->rootController = t.runner;
    item->collectiblesParent = t.stack;
    // Two models, for stages 0 and 1, give the gate a next stage to show.
    for (const char* m : {"Cloth", "Sewing"}) t.make(m, g);
    t.place(g);
    EXPECT_EQ(item->fabricCollider.get(), fabric);
    EXPECT_EQ(item->DressCollider.get(), dress);
    // Touching the head comes first so that the piece is collected before it meets the gate.
    item->onContact(*t.head);
    item->onContact(*t.across("Transformer", "Gate", 300));
    EXPECT_TRUE(dress->enabled());
    EXPECT_FALSE(item->fabricCollider);  // removed
}
