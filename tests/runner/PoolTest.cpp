/*
 * Covers two ways of reusing copies of a template. An ObjectPool hands out a waiting copy or makes
 * a new one, and expects it back through ReturnObjectToPool; a PoolObject on each copy records its
 * pool and whether it is waiting there. A Pooler is built from scene content and hands out its
 * copies in a ring, without any return. The tests therefore look at the identity, parent and
 * active state of the copies as much as at the counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/pooling/ObjectPool.h"
#include "game/pooling/Pooler.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::ObjectPool;
using game::PoolBehaviour;
using game::PoolObject;

namespace {

// Every pool here copies the same original and keeps its waiting copies below a container such as
// home. Tests that need the template visible switch it on again themselves.
struct PoolWorld : TestWorld {
    engine::GameObject* original;
    engine::GameObject* home;
    PoolWorld() {
        original = make("Text");
        original->setActive(false);  // a template never runs
        home = ObjectPool::CreatePoolContainer(nullptr, "pool_container");
    }
    // Builds `json` as a scene of its own and runs its creation steps.
    engine::GameObject* load(const std::string& json) {
        auto scene = std::make_unique<engine::Scene>("Content");
        // The built roots are moved into the scene, which owns them from then on. The name given
        // here is the one that content errors report.
        for (auto& root : engine::ContentLoader::buildObjects(engine::Json::parse(json), "test.json")) scene->adopt(std::move(root));
        engine::Scene& s = world.scenes.addScene(std::move(scene), false);
        return s.root(0);
    }
};

}  // namespace

// The flag is written on each request: true when a copy had to be made, false when a waiting one
// was reused.
TEST(ObjectPool, AnEmptyPoolGrowsOnDemandAndThenReusesItsCopy) {
    PoolWorld w;
    ObjectPool pool(w.original, 0, w.home);
    EXPECT_EQ(pool.size(), 0);
    bool made = false;
    engine::GameObject* first = pool.GetObject(made);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(made);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(first->getComponent<PoolObject>()->isInPool);
    pool.ReturnObjectToPool(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->parent(), w.home);
    engine::GameObject* again = pool.GetObject(made);
    EXPECT_FALSE(made);
    EXPECT_EQ(again, first);
    // All out: one more copy, the pool never refuses.
    engine::GameObject* second = pool.GetObject(made);
    EXPECT_TRUE(made);
    EXPECT_NE(second, first);
    EXPECT_EQ(pool.size(), 2);
}

// Creation order decides, not the order of return: c comes back before a, yet a is handed out
// first.
TEST(ObjectPool, HandsOutTheFirstWaitingCopyInCreationOrder) {
    PoolWorld w;
    ObjectPool pool(w.original, 3, w.home);
    ASSERT_EQ(pool.waiting(), 3);
    engine::GameObject* a = pool.GetObject();
    engine::GameObject* b = pool.GetObject();
    engine::GameObject* c = pool.GetObject();
    EXPECT_EQ(pool.waiting(), 0);
    pool.ReturnObjectToPool(*c);
    pool.ReturnObjectToPool(*a);
    EXPECT_EQ(pool.GetObject(), a);
    EXPECT_EQ(pool.GetObject(), c);
    (void)b;
}

TEST(ObjectPool, ReturningTwiceKeepsOneCopyAndAForeignObjectIsRefused) {
    PoolWorld w;
    ObjectPool pool(w.original, 1, w.home);
    engine::GameObject* copy = pool.GetObject();
    pool.ReturnObjectToPool(*copy);
    // The copy is already waiting, so the second return must not list it again; otherwise two
    // later requests could get the same object.
    pool.ReturnObjectToPool(*copy);
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.waiting(), 1);

    LogCapture log;
    engine::GameObject* stranger = w.make("Stranger");
    // An object without a pool mark is only logged. It is neither switched off nor moved below the
    // container.
    pool.ReturnObjectToPool(*stranger);
    EXPECT_TRUE(log.has("[ObjectPool] ReturnToPool: The gameObject Stranger does not belong to any pool."));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->parent(), nullptr);
}

TEST(ObjectPool, ACopyGoesBackToThePoolThatMadeIt) {
    PoolWorld w;
    engine::GameObject* otherHome = ObjectPool::CreatePoolContainer(nullptr, "other");
    ObjectPool mine(w.original, 1, w.home);
    ObjectPool other(w.original, 0, otherHome);
    engine::GameObject* copy = mine.GetObject(w.make("Somewhere"));
    // The mark on the copy decides, not the pool that is asked: the call is passed on to the
    // owner, and the other pool stays at size 0.
    other.ReturnObjectToPool(*copy);
    EXPECT_EQ(copy->parent(), w.home);
    EXPECT_EQ(mine.waiting(), 1);
    EXPECT_EQ(other.size(), 0);
}

TEST(ObjectPool, ParentFormsKeepTheLocalPlacement) {
    PoolWorld w;
    w.original->transform().setLocalPosition({1, 2, 3});
    ObjectPool pool(w.original, 1, w.home);
    engine::GameObject* list = w.make("List");
    list->transform().setPosition({100, 0, 0});
    // Starts as true, so the false below shows that the call wrote it.
    bool made = true;
    engine::GameObject* copy = pool.GetObject(list, made);
    EXPECT_FALSE(made);
    EXPECT_EQ(copy->parent(), list);
    // The local position is kept under the new parent, which puts the copy at x 101 in the world.
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST(ObjectPool, GroupFadeHidesByOpacityAndKeepsTheCopyActive) {
    PoolWorld w;
    w.original->setActive(true);  // a UI row template, shown as it is
    engine::GameObject* visibleHome = w.make("Rows");
    ObjectPool pool(w.original, 1, visibleHome, PoolBehaviour::GroupFade);
    engine::GameObject* copy = pool.GetObject();
    auto* group = copy->getComponent<engine::CanvasGroup>();
    // The template is given no group in this test, so the pool has to provide one on the copy.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
    pool.ReturnObjectToPool(*copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(group->alpha, 0);
    // Transparent alone would not do: the copy is still active and would go on catching touches
    // meant for what lies behind it.
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);
    // Typed form: the copy's component.
    EXPECT_EQ(pool.GetObject<engine::CanvasGroup>(), group);
}

TEST(ObjectPool, ReturnAllAndForgetAll) {
    PoolWorld w;
    ObjectPool pool(w.original, 2, w.home);
    engine::GameObject* a = pool.GetObject();
    engine::GameObject* b = pool.GetObject();
    pool.ReturnAllObjectsToPool();
    EXPECT_EQ(pool.waiting(), 2);
    // Forgetting takes the marks off the copies, and the pool's size drops to 0. Both objects can
    // still be asked for their components afterwards.
    pool.DestroyAllObjects();
    w.frames(1);
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(a->getComponent<PoolObject>(), nullptr);
    EXPECT_EQ(b->getComponent<PoolObject>(), nullptr);
}

TEST(ObjectPool, CopiesOutliveTheirPool) {
    PoolWorld w;
    engine::GameObject* copy;
    {
        ObjectPool pool(w.original, 1, w.home);
        copy = pool.GetObject();
    }
    PoolObject* mark = copy->getComponent<PoolObject>();
    // The pool clears this pointer when it goes, so a copy that lives longer does not point at a
    // destroyed pool.
    EXPECT_EQ(mark->pool, nullptr);
    ObjectPool later(w.original, 0, w.home);
    later.ReturnObjectToPool(*copy);  // taken in by whoever is asked
    EXPECT_TRUE(mark->isInPool);
}

// With a size of 3 the requests go to copies one, two, three and then one again, whether or not
// the first is still in use. A caller that holds a copy for longer than a full round finds it
// handed to someone else. An unknown type gives null and a size of 0.
TEST(Pooler, RingsHandOutTheSameCopyEverySizeRequests) {
    PoolWorld w;
    engine::GameObject* root = w.load(R"({"objects": [
        {"name": "Pools", "components": [{"type": "Pooler", "items": [
            {"type": "burst", "itemTemplate": "Pools/Burst", "size": 3},
            {"type": "none", "itemTemplate": null, "size": 0}]}],
         "children": [{"name": "Burst", "active": false}]}]})");
    w.frames(1);
    auto* pooler = root->getComponent<game::Pooler>();
    ASSERT_EQ(game::Pooler::Instance.get(), pooler);
    EXPECT_EQ(pooler->GetItemSizeFromPool("burst"), 3);
    EXPECT_EQ(pooler->GetItemSizeFromPool("none"), 0);
    EXPECT_EQ(pooler->GetItemSizeFromPool("missing"), 0);
    EXPECT_EQ(pooler->GetItemFromPool("missing"), nullptr);

    engine::GameObject* first = pooler->GetItemFromPool("burst");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->parent(), root);
    engine::GameObject* second = pooler->GetItemFromPool("burst");
    pooler->GetItemFromPool("burst");
    EXPECT_NE(first, second);
    EXPECT_EQ(pooler->GetItemFromPool("burst"), first);  // still in use: rings do not wait
    EXPECT_EQ(pooler->poolItem.get(), first);

    // Moved, shifted and scaled, to give ReAttach something to undo: it brings the copy back below
    // the pooler, switches it off and resets its local position to 0 and its scale to 1. The
    // number of copies does not change.
    first->setParent(w.make("Elsewhere"), false);
    first->transform().setLocalPosition({5, 5, 5});
    first->transform().setLocalScale(engine::Vec3(3));
    pooler->ReAttach();
    EXPECT_EQ(first->parent(), root);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().localPosition(), engine::Vec3(0));
    EXPECT_EQ(first->transform().localScale(), engine::Vec3(1));
    EXPECT_EQ(pooler->GetItemSizeFromPool("burst"), 3);
}

TEST(Pooler, ANegativeSizeIsOneErrorNamingTheFileAndObject) {
    PoolWorld w;
    // Opened before the load, so that a message written while the objects are being built is
    // caught too.
    LogCapture log;
    engine::GameObject* root = w.load(R"({"objects": [
        {"name": "Pools", "components": [{"type": "Pooler", "items": [
            {"type": "burst", "itemTemplate": "Pools/Burst", "size": -2}]}],
         "children": [{"name": "Burst", "active": false}]}]})");
    w.frames(1);
    EXPECT_TRUE(log.has("[Content] test.json: object \"Pools\": component Pooler: field \"items[0].size\": "
                        "a pool cannot hold -2 copies; it stays empty"));
    // The bad size counts as 0 and the component itself is still created, so one wrong entry does
    // not cost the scene its pooler.
    EXPECT_EQ(root->getComponent<game::Pooler>()->GetItemSizeFromPool("burst"), 0);
}
