/*
 * Loads scenes and templates from the tests' own content folder and checks what the loader builds,
 * in which order the creation steps run and what it reports on failure. A Probe component writes
 * its steps to a shared journal; a test empties it with take, acts, and takes again to see just
 * the steps of that action. The same scene is loaded at once, asynchronously, from inside a frame
 * and after background preparation, and the outcome has to agree.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Points the application at the test content for as long as it lives. The folder is a global
// setting, so the destructor puts the old one back for later tests. Declare it before the World:
// locals go in reverse order, so the folder then outlives the world that loads from it.
struct ContentDir {
    std::string saved;
    ContentDir() {
        saved = App::contentDir();
        App::setContentDir(std::string(FD_SOURCE_DIR) + "/tests/engine/content");
    }
    ~ContentDir() { App::setContentDir(saved); }
};
}  // namespace

TEST(Content, SceneLoadBuildsEverythingBeforeCreationSteps) {
    ContentDir dir;
    World w;
    // The journal is shared by all worlds, so steps left by an earlier test are thrown away first.
    journal().take();
    ASSERT_TRUE(w.scenes.loadScene("Good"));
    auto steps = journal().take();
    // Both Probe components of the placed copy and the spawner were built before any Awake ran.
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(steps[0], "spawner.Awake");
    GameObject* placed = w.find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->tag, "Piece");
    EXPECT_EQ(placed->layer(), 9);
    EXPECT_NEAR(placed->transform().position().x, 5, 1e-5);
    auto* body = placed->find("Body")->getComponent<Probe>();
    // Comparing pointers works because loading the same template path again gives the very same
    // object.
    EXPECT_EQ(body->other.get(), ContentLoader::loadTemplate("templates/marker"));  // a reference out of the copy stays
    EXPECT_EQ(body->friends[0].get(), placed->getComponent<Probe>());
    // The two Probes of the copy refer to each other, which needs both objects to exist before
    // either reference is resolved.
    EXPECT_EQ(placed->getComponent<Probe>()->other.get(), placed->find("Body"));
}

TEST(Content, TemplateCopyRemapsReferencesInsideTheCopy) {
    ContentDir dir;
    World w;
    ASSERT_TRUE(w.scenes.loadScene("Good"));
    auto* spawner = w.find("Spawner")->getComponent<Probe>();
    GameObject* proto = spawner->other.get();
    ASSERT_NE(proto, nullptr);
    journal().take();
    // The root object's Probe goes through Awake and OnEnable before the child's Probe gets its
    // Awake, as the list below shows.
    GameObject* copy = w.instantiate(*proto);
    // Creation and enabling ran during the copy, the first-frame step later.
    EXPECT_EQ(journal().take(), (std::vector<std::string>{"unit.Awake", "unit.OnEnable", "body.Awake", "body.OnEnable"}));
    auto* unit = copy->getComponent<Probe>();
    auto* body = copy->find("Body")->getComponent<Probe>();
    EXPECT_EQ(unit->speed, 3);
    EXPECT_EQ(unit->other.get(), copy->find("Body"));             // inside: points at the copy
    EXPECT_EQ(body->friends[0].get(), unit);
    // A component that refers to itself is remapped too: the copy's body points at itself, not at
    // the prototype's body.
    EXPECT_EQ(body->friends[1].get(), body);
    EXPECT_NE(body->other.get(), nullptr);                           // outside: stays
    EXPECT_EQ(body->other.get(), proto->find("Body")->getComponent<Probe>()->other.get());
    w.frame(1.0f / 60);
    auto steps = journal().take();
    // Searched for rather than compared with a whole list, because other components in the scene
    // write to the journal in the same frame.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "unit.Start"), steps.end());

    // A live object copies too, with its current values.
    unit->speed = 42;
    GameObject* again = w.instantiate(*copy);
    EXPECT_EQ(again->getComponent<Probe>()->speed, 42);
    EXPECT_EQ(again->getComponent<Probe>()->other.get(), again->find("Body"));
}

TEST(Content, ErrorsNameFileObjectFieldAndExpectation) {
    ContentDir dir;
    // parts are pieces that must all stand in the one message logged. For BadField these are the
    // file, the object's path, the component, the field, the expected kind and the value found.
    struct Case {
        const char* scene;
        std::vector<std::string> parts;
    } cases[] = {
        {"BadField", {"BadField.json", "object \"Root/Leaf\"", "component Probe", "field \"speed\"", "expected a whole number", "\"fast\""}},
        {"BadRef", {"BadRef.json", "field \"other\"", "no object at path \"Root/Missing\""}},
        {"UnknownType", {"UnknownType.json", "unknown component type \"NoSuchThing\""}},
        {"Typo", {"Typo.json", "field \"sped\"", "unknown field"}},
        {"Broken", {"Broken.json", "not valid JSON"}},
        {"Missing", {"Missing.json", "cannot open"}},
        // Templates are parsed ahead on other threads; the error reported is still the first one met
        // in the scene's own order.
        {"BrokenTemplates", {"templates/broken.json", "not valid JSON"}},
        {"MissingTemplate", {"templates/missing.json", "cannot open"}},
    };
    for (const Case& c : cases) {
        World w;
        LogCapture log;
        EXPECT_FALSE(w.scenes.loadScene(c.scene)) << c.scene;
        // One failed load gives exactly one line, however many faults the content has. ASSERT,
        // because the checks below index the first line.
        ASSERT_EQ(log.lines.size(), 1u) << c.scene;
        EXPECT_EQ(log.lines[0].first, LogLevel::Error);
        for (auto& p : c.parts) EXPECT_NE(log.lines[0].second.find(p), std::string::npos) << c.scene << ": " << log.lines[0].second << " lacks " << p;
        // A failed load leaves nothing half built behind as the active scene.
        EXPECT_EQ(w.scenes.activeScene(), nullptr);
    }
}

TEST(Content, AsyncLoadReportsProgressAndReplacesTheScene) {
    ContentDir dir;
    World w;
    w.scenes.createScene("Splash");
    GameObject* keep = w.createObject("Keeper");
    w.dontDestroyOnLoad(*keep);
    w.createObject("Gone");
    // A Ref turns false once its object is destroyed, so it can be asked after the switch, when a
    // plain pointer would dangle.
    Ref<GameObject> gone = w.find("Gone");
    auto load = w.scenes.loadSceneAsync("Good");
    EXPECT_FALSE(load->isDone);
    w.frame(1.0f / 60);
    EXPECT_GT(load->progress, 0.0f);
    // Starts at 1 for the frame already run; the limit of 10 ends the loop if the load never
    // finishes.
    int frames = 1;
    while (!load->isDone && frames < 10) {
        w.frame(1.0f / 60);
        ++frames;
    }
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(w.scenes.activeScene()->name(), "Good");
    EXPECT_FALSE(gone);
    EXPECT_NE(w.find("Keeper"), nullptr);
    EXPECT_NE(w.find("Spawner"), nullptr);

    auto bad = w.scenes.loadSceneAsync("Missing");
    w.frame(1.0f / 60);
    EXPECT_TRUE(bad->isDone);
    // A load that fails is done as well, so waiting on isDone ends; failed tells the two outcomes
    // apart, and the old scene stays active.
    EXPECT_TRUE(bad->failed);
    EXPECT_EQ(w.scenes.activeScene()->name(), "Good");
}

TEST(Content, SyncLoadInsideAFrameSwitchesAtTheEndOfTheFrame) {
    ContentDir dir;
    World w;
    w.scenes.createScene("First");
    struct Switcher : Component {
        bool sawOldSceneAfterCall = false;
        void Update() override {
            World::current().scenes.loadScene("Good");
            sawOldSceneAfterCall = World::current().scenes.activeScene()->name() == "First";
        }
    };
    auto* s = w.createObject("S")->addComponent<Switcher>();
    ASSERT_NE(s, nullptr);
    Ref<Switcher> ref = s;
    bool sawOld = false;
    // Carries the result out. The Switcher is destroyed with the old scene at the end of the
    // frame, so its flag is copied to a local of the test in LateUpdate, after Update and before
    // the switch.
    struct Watch : Component {
        Ref<Switcher> s;
        bool* out = nullptr;
        void LateUpdate() override { if (s) *out = s->sawOldSceneAfterCall; }
    };
    auto* watch = w.createObject("W")->addComponent<Watch>();
    watch->s = s;
    watch->out = &sawOld;
    w.frame(1.0f / 60);
    EXPECT_TRUE(sawOld);  // the switch waited for the end of the frame
    EXPECT_FALSE(ref);  // the old scene went with the switch
    EXPECT_EQ(w.scenes.activeScene()->name(), "Good");
}

TEST(Content, APreparedSceneIsBuiltOverFramesAndItsLoadTakesTheSameFrames) {
    // Prepared in the background, nothing of the scene runs until its load; the load then takes
    // the frames an unprepared one takes and brings up the same scene.
    ContentDir dir;
    World w;
    w.scenes.createScene("Splash");
    w.scenes.prepareScene("Good");
    journal().take();
    int frames = 0;
    // Preparation advances as frames run; the limit of 100 keeps a stuck one from hanging the
    // test.
    while (w.scenes.preparedProgress() < 1 && frames < 100) {
        w.frame(1.0f / 60);
        ++frames;
    }
    EXPECT_FLOAT_EQ(w.scenes.preparedProgress(), 1);
    EXPECT_TRUE(journal().take().empty());
    // Prepared objects are hidden from find until the load brings the scene up.
    EXPECT_EQ(w.find("Placed"), nullptr);

    auto load = w.scenes.loadSceneAsync("Good");
    w.frame(1.0f / 60);
    // Even with everything built, the first frame stops at 0.9 and the second completes the load,
    // so callers see the same timing either way.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    w.frame(1.0f / 60);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(w.scenes.activeScene()->name(), "Good");
    const auto steps = journal().take();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0], "spawner.Awake");
    GameObject* placed = w.find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getComponent<Probe>()->other.get(), placed->find("Body"));
    EXPECT_FLOAT_EQ(w.scenes.preparedProgress(), 0);  // handed over
}

TEST(Content, APreparedSceneReportsTheErrorOfAnUnpreparedOne) {
    // However the building was spread over frames, the load reports the first error met in the
    // scene's own order, once.
    ContentDir dir;
    for (const char* scene : {"BadField", "BadRef", "Broken", "Missing", "BrokenTemplates", "MissingTemplate"}) {
        // The message of a plain load, taken in a world and a log of its own, is the yardstick for
        // the prepared load below.
        std::string unprepared;
        {
            World w;
            LogCapture log;
            EXPECT_FALSE(w.scenes.loadScene(scene)) << scene;
            ASSERT_EQ(log.lines.size(), 1u) << scene;
            unprepared = log.lines[0].second;
        }
        World w;
        LogCapture log;
        w.scenes.createScene("Splash");
        w.scenes.prepareScene(scene);
        for (int i = 0; i < 3; ++i) w.frame(1.0f / 60);
        // Faults met while preparing are held back: nothing is logged until somebody really asks
        // for the scene.
        EXPECT_TRUE(log.lines.empty()) << scene;
        EXPECT_FALSE(w.scenes.loadScene(scene)) << scene;
        ASSERT_EQ(log.lines.size(), 1u) << scene;
        EXPECT_EQ(log.lines[0].second, unprepared) << scene;
    }
}
