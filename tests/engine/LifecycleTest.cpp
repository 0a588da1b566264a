/*
 * Checks the rules that game code relies on for objects and components: the order of creation,
 * frame and destruction steps, activation through the hierarchy, parenting, kept world matrices
 * and lookups. Most tests empty a shared journal, act on a fresh TestWorld, and compare the steps
 * that Probe components wrote meanwhile. Adding a component to an active object runs its creation
 * steps immediately, while Start and the updates wait for a frame. Destruction is immediate
 * outside a frame and put off to the frame's end inside one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Probe.h"
#include "support/TestWorld.h"

using namespace engine;

FD_COMPONENT(Probe);

namespace {
// Keeps the lines that end in step, in their order. For "p.FixedUpdate" and ".FixedUpdate" the
// comparison starts at 13 - 12 = 1; the length test comes first because the subtraction is
// unsigned and would wrap for a shorter line. Pass the dot too: "Update" alone would also match
// FixedUpdate and LateUpdate.
std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& step) {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.size() >= step.size() && l.compare(l.size() - step.size(), step.size(), step) == 0) out.push_back(l);
    return out;
}
}  // namespace

TEST(Lifecycle, StepsRunInFrameOrder) {
    TestWorld t;
    journal().take();
    journal().take();
    auto* p = t.make("A")->addComponent<Probe>();
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    t.world.frame(0.02f);  // exactly one fixed step
    // Start comes before the first FixedUpdate, and it is missing from the next frame's list
    // because it runs once.
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    t.world.frame(0.05f);  // 0.05 s of game time: two fixed steps, 0.01 s carried over
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"p.FixedUpdate", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    t.world.destroy(p->gameObject());
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));  // outside a frame: at once
}

TEST(Lifecycle, TimeScaleZeroStopsFixedSteps) {
    TestWorld t;
    journal().take();
    t.make("A")->addComponent<Probe>();
    // One normal frame first, so that Start is over and the clock stands at 1/60 s before time is
    // stopped.
    t.frames(1);
    journal().take();
    Time::setTimeScale(0);
    t.frames(10);
    EXPECT_TRUE(only(journal().take(), ".FixedUpdate").empty());
    // The ten frames added nothing to game time. The journal check above is about fixed steps
    // alone; it leaves open whether Update still runs.
    EXPECT_DOUBLE_EQ(Time::time(), 1.0 / 60.0);
}

TEST(Lifecycle, ActivationCascadesToChildren) {
    TestWorld t;
    journal().take();
    GameObject* parent = t.make("Parent");
    GameObject* child = t.make("Child", parent);
    GameObject* grandchild = t.make("Grandchild", child);
    auto* probe = grandchild->addComponent<Probe>();
    // Awake and OnEnable were already written under the default "p"; from here on the lines begin
    // with "g".
    probe->id = "g";
    journal().take();

    parent->setActive(false);
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // activeSelf is the object's own switch and ignores its parents; activeInHierarchy needs the
    // whole chain above to be on.
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"g.OnDisable"}));

    child->setActive(false);
    parent->setActive(true);  // child still off: grandchild stays inactive
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // No step runs, since the grandchild was inactive before both calls and is inactive after
    // them: callbacks follow the effective state, not each switch.
    EXPECT_TRUE(journal().take().empty());

    child->setActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"g.OnEnable"}));
}

TEST(Lifecycle, InactiveObjectIsNotCreatedUntilActivated) {
    TestWorld t;
    journal().take();
    GameObject* g = t.make("Sleeper");
    g->setActive(false);
    auto* p = g->addComponent<Probe>();
    EXPECT_FALSE(p->awoken());
    EXPECT_TRUE(journal().take().empty());
    t.frames(1);
    EXPECT_TRUE(journal().take().empty());
    g->setActive(true);
    // Awake was owed since the component was added, and it is made up for inside setActive,
    // without waiting for a frame.
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    t.frames(1);
    EXPECT_EQ(journal().take().front(), "p.Start");
}

TEST(Lifecycle, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    TestWorld t;
    journal().take();
    GameObject* g = t.make("A");
    // Built by hand because addComponent<Probe>() would run OnEnable before the test could disable
    // it. This overload receives a plain Component, so the callbacks that Probe implements are
    // passed along separately.
    auto p = std::make_unique<Probe>();
    p->setEnabled(false);
    auto* raw = static_cast<Probe*>(g->addComponent(std::move(p), Component::detectCallbacks<Probe>()));
    // Awake asks just for an active object; OnEnable and Start also need the component itself to
    // be enabled.
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"p.Awake"}));
    t.frames(2);
    EXPECT_TRUE(journal().take().empty());
    raw->setEnabled(true);
    t.frames(1);
    auto steps = journal().take();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "p.OnEnable");
    EXPECT_EQ(steps[1], "p.Start");
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNone) {
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            // Once the victim is gone the handle reads as none, so later updates do nothing.
            if (!victim) return;
            World::current().destroy(victim.get());
            // Read straight after destroy, within the same Update, to show that the handle stays
            // valid until the frame ends.
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    TestWorld t;
    journal().take();
    GameObject* victim = t.make("Victim");
    GameObject* child = t.make("Child", victim);
    auto* probe = child->addComponent<Probe>();
    Ref<Probe> probeRef = probe;
    Ref<GameObject> childRef = child;
    auto* killer = t.make("Killer")->addComponent<Killer>();
    killer->victim = victim;
    t.frames(1);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);  // still there for the rest of the frame
    EXPECT_FALSE(killer->victim);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_FALSE(probeRef);
    auto steps = journal().take();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "p.OnDestroy"), steps.end());
}

TEST(Lifecycle, DestroyWithDelayWaitsGameTime) {
    TestWorld t;
    journal().take();
    GameObject* g = t.make("Later");
    Ref<GameObject> ref = g;
    t.world.frame(1.0f / 60);
    struct Doomer : Component {
        void Start() override { World::current().destroy(gameObject(), 0.5f); }
    };
    g->addComponent<Doomer>();
    // Start runs in the first of these frames, so 28/60 s, about 0.47 s, have passed since then
    // and the object still lives. Two more frames bring it to 30/60 s, the 0.5 s asked for.
    t.frames(29);
    EXPECT_TRUE(ref);
    t.frames(2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, SiblingOrderAndReparenting) {
    TestWorld t;
    journal().take();
    GameObject* root = t.make("Root");
    GameObject* a = t.make("A", root);
    GameObject* b = t.make("B", root);
    GameObject* c = t.make("C", root);
    // The order goes from A, B, C to C, A, B, which puts B at index 2. Moving A to index 2 then
    // gives C, B, A: the index counts as it stands after the move.
    c->setAsFirstSibling();
    EXPECT_EQ(root->child(0), c);
    EXPECT_EQ(b->siblingIndex(), 2);
    a->setSiblingIndex(2);
    EXPECT_EQ(root->child(2), a);
    EXPECT_EQ(root->find("B"), b);

    root->transform().setPosition({10, 0, 0});
    root->transform().setLocalScale({2, 2, 2});
    b->transform().setLocalPosition({1, 0, 0});
    GameObject* other = t.make("Other");
    other->transform().setPosition({0, 5, 0});
    b->setParent(other, true);  // keeps world placement
    // Under the root, B stood at 10 + 2 * 1 = 12 with a world scale of 2. To stay there under an
    // unscaled parent at height 5, its local position becomes (12, -5, 0).
    EXPECT_NEAR(b->transform().position().x, 12, 1e-4);
    EXPECT_NEAR(b->transform().position().y, 0, 1e-4);
    EXPECT_NEAR(b->transform().lossyScale().x, 2, 1e-4);
    b->setParent(root, false);  // keeps local placement
    EXPECT_EQ(b->parent(), root);
    // The local -5 survives the move back to the root, so this time the world placement is what
    // changes.
    EXPECT_NEAR(b->transform().localPosition().y, -5, 1e-4);
    // A is a child of the root, so this would close a loop; the call leaves the hierarchy as it
    // was.
    root->setParent(a);  // a cycle is refused
    EXPECT_EQ(root->parent(), nullptr);
}

TEST(Lifecycle, KeptWorldMatricesFollowEveryChangeAboveAndWatchersHearOfIt) {
    TestWorld t;
    journal().take();
    GameObject* root = t.make("Root");
    GameObject* mid = t.make("Mid", root);
    GameObject* leaf = t.make("Leaf", mid);
    GameObject* other = t.make("Other");
    other->transform().setPosition({0, 3, -2});
    leaf->transform().setLocalPosition({1, 2, 3});
    struct Counter : TransformWatcher {
        int told = 0;
        void placementChanged(Transform&) override { ++told; }
    } watcher;
    leaf->transform().setWatcher(&watcher);
    // What the matrix is, worked out from the local placements up the chain.
    auto fromScratch = [](const GameObject* g) {
        Mat4 m(1.0f);
        for (; g; g = g->parent()) m = g->transform().localMatrix() * m;
        return m;
    };
    // The order matters, since each change starts from the placement the previous one left: the
    // leaf can be taken out and put back under the root because it sat under the middle object
    // until then.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves", [&] { root->transform().setPosition({10, 0, 0}); }},
        {"mid turns", [&] { mid->transform().setLocalEulerAngles({0, 90, 0}); }},
        {"mid grows", [&] { mid->transform().setLocalScale({2, 1, 2}); }},
        {"root turns in the world", [&] { root->transform().setRotation(math::fromEuler({10, 20, 30})); }},
        {"mid changes parents", [&] { mid->setParent(other, false); }},
        {"the leaf moves", [&] { leaf->transform().translate({0, 1, 0}); }},
        {"the leaf is taken out", [&] { leaf->setParent(nullptr, false); }},
        {"and put back", [&] { leaf->setParent(root, true); }},
    };
    for (const auto& [what, change] : changes) {
        (void)leaf->transform().localToWorld();  // kept
        const int before = watcher.told;
        change();
        // At least one call is required, not exactly one, so a change may tell the watcher several
        // times.
        EXPECT_GT(watcher.told, before) << what;
        const Mat4 expected = fromScratch(leaf), kept = leaf->transform().localToWorld();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept[c][r], expected[c][r], 1e-4f) << what;
        EXPECT_NEAR(glm::distance(leaf->transform().position(), Vec3(expected[3])), 0, 1e-4f) << what;
    }
    // Moves above a matrix already out of date tell nothing new until it is read again.
    (void)leaf->transform().localToWorld();
    const int before = watcher.told;
    root->transform().setPosition({1, 1, 1});
    root->transform().setPosition({2, 2, 2});
    // The first move makes the matrix out of date and is told; the second finds it so already and
    // is not.
    EXPECT_EQ(watcher.told, before + 1);
    // The watcher is a local that goes before the world does, so it is detached here; otherwise
    // the transform would keep a pointer to a dead object.
    leaf->transform().setWatcher(nullptr);
}

// Objects that only move against parents that neither turn nor scale keep plain axes, and their
// kept matrices hold the very bits of the full product (the physics relies on both); a watcher
// made quiet hears of no move of its own object, while one below is told as before.
TEST(Lifecycle, MovesAloneKeepPlainAxesTheBitsOfTheFullProductAndQuietWatchersHearNothing) {
    TestWorld t;
    GameObject* root = t.make("Root");
    GameObject* mid = t.make("Mid", root);
    GameObject* leaf = t.make("Leaf", mid);
    // Values where a shortcut could differ from the full product in the last bit or in a sign:
    // negative zeros, a very large number beside small ones, and 1e-40, which is below the normal
    // range of a float.
    const Vec3 places[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {1.5f, -2.25f, 1e-8f}, {-3e7f, 0.1f, -0.0f}, {1e-40f, -1e-40f, 7}};
    for (Vec3 a : places)
        for (Vec3 b : places) {
            root->transform().setPosition(a);
            mid->transform().setLocalPosition(b);
            leaf->transform().setLocalPosition(b - a * 0.5f);
            const Transform& lt = leaf->transform();
            const Mat4 kept = lt.localToWorld();
            const Mat4 full = mid->transform().localToWorld() * lt.localMatrix();
            EXPECT_TRUE(lt.worldAxesPlain());
            // Compares bytes, because == takes 0 and -0 as equal and would hide a lost sign.
            EXPECT_EQ(std::memcmp(&kept, &full, sizeof(Mat4)), 0) << a.x << "," << a.y << "," << a.z << " / " << b.x << "," << b.y << "," << b.z;
        }
    mid->transform().setLocalEulerAngles({0, 30, 0});
    // The comma reads the matrix first and then asks about the axes, so the answer belongs to the
    // placement after the turn.
    EXPECT_FALSE((leaf->transform().localToWorld(), leaf->transform().worldAxesPlain()));
    mid->transform().setLocalEulerAngles({0, 0, 0});
    EXPECT_TRUE((leaf->transform().localToWorld(), leaf->transform().worldAxesPlain()));

    struct Counter : TransformWatcher {
        int told = 0;
        void placementChanged(Transform&) override { ++told; }
    } midWatcher, leafWatcher;
    mid->transform().setWatcher(&midWatcher);
    leaf->transform().setWatcher(&leafWatcher);
    mid->transform().setWatcherQuiet(true);
    (void)leaf->transform().localToWorld();
    mid->transform().translate({1, 0, 0});
    // Quiet covers the object's own moves; the leaf below still hears of the same move, as the
    // next check shows.
    EXPECT_EQ(midWatcher.told, 0);
    EXPECT_EQ(leafWatcher.told, 1);
    mid->transform().setWatcher(&midWatcher);  // a watcher set again is told again
    (void)leaf->transform().localToWorld();
    mid->transform().translate({1, 0, 0});
    EXPECT_EQ(midWatcher.told, 1);
    EXPECT_EQ(leafWatcher.told, 2);
    mid->transform().setWatcher(nullptr);
    leaf->transform().setWatcher(nullptr);
}

TEST(Lifecycle, TransformAxesAndEuler) {
    TestWorld t;
    journal().take();
    GameObject* g = t.make("G");
    g->transform().setEulerAngles({0, 90, 0});
    // A quarter turn about y takes forward from +z to +x and right from +x to -z, which fixes the
    // direction of positive angles.
    EXPECT_NEAR(g->transform().forward().x, 1, 1e-5);
    EXPECT_NEAR(g->transform().right().z, -1, 1e-5);
    const Vec3 cases[] = {{30, 45, 10}, {0, 270, 0}, {350, 10, 5}, {80, 200, 300}};
    for (const Vec3& e : cases) {
        Vec3 back = math::toEuler(math::fromEuler(e));
        Quat q1 = math::fromEuler(e), q2 = math::fromEuler(back);
        // Compares rotations, not angles, since different triples can describe the same rotation,
        // such as 350 and -10 degrees. A quaternion and its negative are also the same rotation,
        // hence the absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    g->transform().setEulerAngles({30, 45, 10});
    EXPECT_NEAR(g->transform().eulerAngles().x, 30, 1e-3);
    EXPECT_NEAR(g->transform().eulerAngles().y, 45, 1e-3);
}

TEST(Lifecycle, ComponentLookups) {
    TestWorld t;
    journal().take();
    GameObject* root = t.make("Root");
    GameObject* child = t.make("Child", root);
    GameObject* hidden = t.make("Hidden", child);
    hidden->setActive(false);
    auto* deep = hidden->addComponent<Probe>();
    // Lookups skip inactive objects unless true is passed, and the only Probe so far sits on an
    // inactive one.
    EXPECT_EQ(root->getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Probe>(true), deep);
    // The search upwards begins at the object itself, so it finds the Probe on Hidden without
    // looking at a parent.
    EXPECT_EQ(hidden->getComponentInParent<Probe>(true), deep);
    EXPECT_EQ(t.world.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(t.world.findObjectOfType<Probe>(true), deep);
    auto* top = root->addComponent<Probe>();
    EXPECT_EQ(t.world.findObjectOfType<Probe>(), top);
    EXPECT_EQ(root->getComponentsInChildren<Probe>(true).size(), 2u);
    // A path from the root by names reaches the inactive object without any flag, unlike the
    // lookups by type.
    EXPECT_EQ(t.world.find("Root/Child/Hidden"), hidden);
}

TEST(Lifecycle, QuitStepReachesActiveComponentsOnce) {
    TestWorld t;
    journal().take();
    t.make("A")->addComponent<Probe>();
    journal().take();
    App::quit();
    t.frames(1);
    t.world.applicationQuit();
    // Quitting is signalled twice, by the request followed by a frame and by the direct call, yet
    // the component hears of it once.
    EXPECT_EQ(only(journal().take(), ".Quit").size(), 1u);
    EXPECT_TRUE(t.world.quitRequested());
}
