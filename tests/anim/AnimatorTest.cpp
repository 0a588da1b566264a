/*
 * Checks the animator from controller files through to moved transforms, and then the controllers
 * shipped with the game. The fixture writes its own controller into a temporary content folder,
 * and the tests step a TestWorld frame by frame and compare state names, times and transforms. A
 * state shows time 0 in its first frame, so the frame counts here are often one more than the time
 * they stand for, at 60 frames a second. The controller cache is shared between tests, so it is
 * cleared whenever the content folder changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using engine::Animator;
using engine::AnimatorController;
using engine::Vec3;
namespace fs = std::filesystem;

namespace {

// Each state isolates one behaviour: Slide holds its end, Spin loops, Bob is additive, Blink
// switches a child and a colour, and Lost names a child that does not exist. Lengths and key
// values are chosen so that expected results are easy to work out, such as 4 units in 1 second for
// Slide. Changing them changes the numbers in the tests below.
const char* kTestController = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "go", "type": "Trigger"}, {"name": "down", "type": "Bool"}, {"name": "boom", "type": "Trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Slide", "length": 1, "loop": false,
     "tracks": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]}]},
    {"name": "Spin", "length": 0.5, "loop": true,
     "tracks": [{"property": "localRotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 360, 0]]]}]},
    {"name": "Bob", "length": 1, "loop": false,
     "tracks": [{"property": "localPosition", "additive": true, "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]},
                {"property": "localScale", "additive": true, "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]}]},
    {"name": "Blink", "length": 1,
     "tracks": [{"path": "Light", "property": "active", "keys": [[0, false], [0.5, true]]},
                {"property": "color", "keys": [[0, "#000000"], [1, "#FFFFFF"]]}]},
    {"name": "Lost", "length": 1, "tracks": [{"path": "Nowhere", "property": "localScale", "keys": [[0, 2]]}]},
    {"name": "Down", "length": 1, "loop": true},
    {"name": "Pop", "length": 0.25},
    {"name": "Boom", "length": 1}
  ],
  "transitions": [
    {"from": "Idle", "to": "Slide", "conditions": [{"parameter": "go"}]},
    {"from": "Idle", "to": "Down", "conditions": [{"parameter": "down", "value": true}]},
    {"from": "Down", "to": "Idle", "conditions": [{"parameter": "down", "value": false}]},
    {"from": "Pop", "to": "Idle"},
    {"from": "Any", "to": "Boom", "conditions": [{"parameter": "boom"}]}
  ]
})";

// A content folder of its own, with the test controller in it.
struct AnimatorFixture : ::testing::Test {
    std::string oldContent;
    fs::path dir;
    // The files are written before the content folder is switched, and the cache is cleared last,
    // so a controller loaded from an earlier folder cannot answer for one of these.
    void SetUp() override {
        oldContent = engine::App::contentDir();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("fd_anim_test_" + std::to_string(::getpid()));
        fs::create_directories(dir / "animations");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir / "animations" / "Test.json") << kTestController;
        std::ofstream(dir / "animations" / "Broken.json") << R"({"states": []})";
        engine::App::setContentDir(dir.string());
        AnimatorController::clearCache();
    }
    // Undoes the state that outlives a test. The colour hook matters most, because a test may
    // install one that refers to its own local variables.
    void TearDown() override {
        engine::App::setContentDir(oldContent);
        AnimatorController::clearCache();
        engine::Animator::setColorHook(nullptr);
        fs::remove_all(dir);
    }
    // Builds "Dancer" with a child called "Light", the path that Blink's first track looks up. The
    // child is in place before the controller is set.
    Animator* make(TestWorld& w, const std::string& controller = "Test") {
        auto* g = w.make("Dancer");
        w.make("Light", g);
        auto* a = g->addComponent<Animator>();
        a->setController(controller);
        return a;
    }
};

// The path passed here is not opened; it is the name that error messages are expected to carry.
engine::AnimatorController parseText(const char* text) {
    return AnimatorController::parse(engine::Json::parse(text), "animations/Bad.json");
}

}  // namespace

TEST_F(AnimatorFixture, StartsInTheDefaultStateAndPlaysStatesByName) {
    TestWorld w;
    Animator* a = make(w);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(a->hasState("Slide"));
    EXPECT_FALSE(a->hasState("Fly"));
    ASSERT_TRUE(a->play("Slide"));
    EXPECT_EQ(a->currentStateName(), "Slide");
    EXPECT_EQ(a->currentStateLength(), 1);
    // The first frame after play shows time 0. The 30 frames that follow add 0.5 seconds, which
    // puts Slide halfway, at x = 2.
    w.frames(1);
    EXPECT_EQ(a->currentStateNormalizedTime(), 0) << "the state plays from 0 in the frame it was asked for";
    w.frames(30);
    EXPECT_NEAR(a->transform().localPosition().x, 2, 1e-3);
    EXPECT_NEAR(a->currentStateNormalizedTime(), 0.5f, 1e-3);
    w.frames(60);
    EXPECT_NEAR(a->transform().localPosition().x, 4, 1e-5) << "a state that does not loop holds its end";
}

TEST_F(AnimatorFixture, LoopingStatesComeRound) {
    TestWorld w;
    Animator* a = make(w);
    a->play("Spin");
    // The first frame shows time 0 and the other 45 add 0.75 seconds. Normalized time keeps
    // counting past 1 in a loop, giving 1.5, while the pose uses the half turn left after one full
    // round.
    w.frames(1 + 15 + 30);  // 0.75 s into a 0.5 s loop
    EXPECT_NEAR(a->transform().localEulerAngles().y, 180, 0.1);
    EXPECT_NEAR(a->currentStateNormalizedTime(), 1.5f, 1e-3);
}

TEST_F(AnimatorFixture, UnknownStatesAndParametersWarnAndChangeNothing) {
    TestWorld w;
    LogCapture logs;
    Animator* a = make(w);
    EXPECT_FALSE(a->play("Fly"));
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(logs.has("[Animator] Dancer: no state \"Fly\" in controller \"Test\""));
    // Parameters are checked by type as well as by name. If this call had set the trigger, the two
    // frames below would have moved Idle to Slide.
    a->setBool("go", true);  // a trigger, not a boolean
    a->setTrigger("nothing");
    EXPECT_FALSE(a->getBool("nothing"));
    EXPECT_TRUE(logs.has("[Animator] Dancer: cannot set boolean \"go\": controller \"Test\" has no such boolean"));
    EXPECT_TRUE(logs.has("[Animator] Dancer: cannot set trigger \"nothing\": controller \"Test\" has no such trigger"));
    w.frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

// Two animators ask for the same missing file and a third for a file with an empty state list.
// Each ends up without a state, and playing fails instead of throwing.
TEST_F(AnimatorFixture, MissingOrBrokenControllersAreLoggedOnce) {
    TestWorld w;
    LogCapture logs;
    Animator* a = make(w, "Missing");
    Animator* b = make(w, "Missing");
    Animator* c = make(w, "Broken");
    for (Animator* x : {a, b, c}) {
        EXPECT_EQ(x->currentStateName(), "");
        EXPECT_EQ(x->currentStateLength(), 0);
        EXPECT_FALSE(x->play("Idle"));
    }
    // The second element of each log entry is its text. A count of 1 for two animators shows that
    // the failed load is not reported again.
    EXPECT_EQ(std::count_if(logs.lines.begin(), logs.lines.end(),
                            [](auto& l) { return l.second.find("Cannot load controller \"Missing\"") != std::string::npos; }),
              1);
    EXPECT_TRUE(logs.contains("Cannot load controller \"Broken\""));
    EXPECT_TRUE(logs.contains("no \"states\" list"));
    // Stepping animators that have no controller must also pass without trouble.
    w.frames(2);
}

TEST_F(AnimatorFixture, TriggersFireOneTransitionAndAreSpent) {
    TestWorld w;
    Animator* a = make(w);
    a->setTrigger("go");
    EXPECT_EQ(a->currentStateName(), "Idle") << "the transition happens at the animator's step";
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Slide");
    // Going back to Idle puts the "go" transition within reach again. A trigger that was still set
    // would lead to Slide within these two frames.
    a->play("Idle");
    w.frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle") << "the trigger was spent by the first transition";

    a->setTrigger("go");
    // A trigger that is withdrawn before the next step leaves no transition behind.
    a->resetTrigger("go");
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, BooleansExitTimesAndAnyState) {
    TestWorld w;
    Animator* a = make(w);
    a->setBool("down", true);
    EXPECT_TRUE(a->getBool("down"));
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Down");
    w.frames(5);
    EXPECT_EQ(a->currentStateName(), "Down") << "stays while the boolean holds";
    a->setBool("down", false);
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Idle");

    a->play("Pop");
    // Pop lasts 0.25 seconds, which is 15 frames of progress. Its first frame shows time 0, so
    // after 15 frames it stands at 14/60 and the sixteenth reaches the end.
    w.frames(15);
    EXPECT_EQ(a->currentStateName(), "Pop");
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Idle") << "a transition without conditions waits for the end of the state";

    a->setTrigger("boom");
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Boom");
    // Boom showed time 0 in the frame before. Setting the trigger again must let it go on to 1/60;
    // a restart would show 0.
    a->setTrigger("boom");
    w.frames(1);
    EXPECT_NEAR(a->currentStateNormalizedTime(), 1.0f / 60, 1e-4) << "an Any transition does not restart its own state";
}

TEST_F(AnimatorFixture, AdditiveTracksMixWithOtherMovesAndAreTakenBack) {
    TestWorld w;
    Animator* a = make(w);
    a->transform().setLocalPosition(Vec3(5, 0, 0));
    a->play("Bob");
    // After 31 frames Bob is at 0.5 seconds and has added 1 to y. The next frame brings it to
    // 31/60 seconds, so the offset is 2 * 31/60 = 31/30. The 5 in x and the 3 in z survive because
    // an additive track adds to the position instead of replacing it.
    w.frames(31);
    a->transform().setLocalPosition(a->transform().localPosition() + Vec3(0, 0, 3));  // moved by game code meanwhile
    w.frames(1);
    EXPECT_NEAR(a->transform().localPosition().x, 5, 1e-5);
    EXPECT_NEAR(a->transform().localPosition().y, 31.0f / 30, 1e-3);
    EXPECT_NEAR(a->transform().localPosition().z, 3, 1e-5);
    // No frame is stepped before the checks, so the offset has to be removed by the play call
    // itself.
    a->play("Idle");
    EXPECT_NEAR(a->transform().localPosition().y, 0, 1e-5) << "leaving the state takes the offset back";
    EXPECT_NEAR(a->transform().localScale().x, 1, 1e-5);

    a->play("Bob");
    w.frames(20);
    a->setEnabled(false);
    EXPECT_NEAR(a->transform().localScale().x, 1, 1e-5) << "and so does disabling";
}

TEST_F(AnimatorFixture, DisabledAnimatorsStandStillAndRestartWhenEnabled) {
    TestWorld w;
    Animator* a = make(w);
    a->setBool("down", true);
    // Slide has no transition on "down", so the boolean stays set without disturbing the movement
    // until the animator is disabled.
    a->play("Slide");
    w.frames(10);
    a->setEnabled(false);
    float x = a->transform().localPosition().x;
    w.frames(10);
    EXPECT_EQ(a->transform().localPosition().x, x);
    // Enabling returns to the default state and forgets parameters. A "down" that survived would
    // lead from Idle to Down at the next step.
    a->setEnabled(true);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->getBool("down")) << "parameters start from their defaults";
    // Switching the whole object off and on has to end in the same default state as switching the
    // component.
    a->gameObject()->setActive(false);
    a->gameObject()->setActive(true);
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, ActiveSwitchesColoursAndMissingChildren) {
    TestWorld w;
    LogCapture logs;
    std::vector<engine::Color> painted;
    // The hook records the colours instead of painting anything, so the colour track can be
    // checked without a renderer.
    Animator::setColorHook([&](engine::GameObject&, const engine::Color& c) { painted.push_back(c); });
    Animator* a = make(w);
    engine::GameObject* light = a->gameObject()->find("Light");
    a->play("Blink");
    // At time 0 the child is switched off. The next 30 frames reach 0.5 seconds, where its second
    // key switches it on and the colour is halfway from black to white.
    w.frames(1);
    EXPECT_FALSE(light->activeSelf());
    w.frames(30);
    EXPECT_TRUE(light->activeSelf());
    ASSERT_FALSE(painted.empty());
    EXPECT_NEAR(painted.back().r, 0.5f, 1e-3);
    a->play("Lost");
    // Two frames run with the missing child, yet the warning may appear just once.
    w.frames(2);
    EXPECT_TRUE(logs.has("[Animator] Dancer: state \"Lost\" animates \"Nowhere\", which is not below it"));
    EXPECT_EQ(logs.count("[Animator] Dancer: state \"Lost\" animates \"Nowhere\", which is not below it"), 1);
}

TEST_F(AnimatorFixture, ControllerFieldComesFromContentAndCopies) {
    TestWorld w;
    engine::Json doc = engine::Json::parse(R"({"objects": [{"name": "Judge",
        "components": [{"type": "Animator", "controller": "Test", "speed": 2}]}]})");
    auto objects = engine::ContentLoader::buildObjects(doc, "test.json");
    auto* a = objects[0]->getComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->controller, "Test");
    EXPECT_EQ(a->speed, 2);
    // The animator is tested on a copy, so the controller name and the speed have to survive
    // instantiation and not just loading.
    auto* copy = w.world.instantiate(*objects[0]);
    auto* ca = copy->getComponent<Animator>();
    ASSERT_TRUE(ca);
    EXPECT_EQ(ca->currentStateName(), "Idle");
    ca->play("Slide");
    // One frame shows time 0 and 15 more advance at double speed: 15 * 2 / 60 = 0.5 seconds, so
    // Slide is at x = 2.
    w.frames(16);
    EXPECT_NEAR(copy->transform().localPosition().x, 2, 1e-3) << "speed 2: half way after a quarter second";
}

TEST(AnimatorControllerParse, RejectsMalformedControllers) {
    struct Case { const char* text; const char* message; };
    // Each text breaks one rule and is paired with a part of the message it must cause, so a text
    // rejected for another reason also fails the test.
    const Case cases[] = {
        {R"({"states": []})", "no \"states\" list"},
        {R"({"states": [{"length": 1}]})", "a state needs a name"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "a second state of this name"},
        {R"({"states": [{"name": "A", "length": 0}]})", "the length must be above 0"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "size", "keys": [[0, 1]]}]}]})", "unknown property \"size\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "keys": [[0, "big"]]}]}]})", "expected [x, y, z]"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "active", "keys": [[0, 1]]}]}]})", "expected true or false"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "color", "additive": true, "keys": [[0, "#FFFFFF"]]}]}]})",
         "cannot be additive"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "ease": "Wobbly", "keys": [[0, 1]]}]}]})",
         "unknown ease \"Wobbly\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "localScale", "keys": []}]}]})", "needs a list of keys"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x"}]}]})",
         "no parameter \"x\""},
        {R"({"states": [{"name": "A"}], "parameters": [{"name": "x", "type": "Int"}]})", "type must be Trigger or Bool"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "no default state \"B\""},
    };
    for (const Case& c : cases) {
        try {
            parseText(c.text);
            // This records the failure without leaving the test, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ContentError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("animations/Bad.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

// The states the game plays must exist and visibly move what they animate.
TEST(ShippedAnimations, GameStatesExistAndMove) {
    struct Case { const char* controller; const char* state; };
    const Case cases[] = {{"Judge", "CatWalk"},
                          {"Judge", "Rejected"},
                          {"Collectible", "CollectObjectAnimation"},
                          {"Collectible", "DestroyCollectedAnimation"},
                          {"Collectible", "ChangePatternAnimation"}};
    // These tests use the normal content folder, so controllers cached from elsewhere must go
    // first.
    AnimatorController::clearCache();
    for (const Case& c : cases) {
        TestWorld w;
        auto* g = w.make("Model");
        auto* a = g->addComponent<Animator>();
        a->setController(c.controller);
        ASSERT_TRUE(a->play(c.state)) << c.controller << "/" << c.state;
        float moved = 0, turned = 0, grown = 0;
        // The two extra frames cover the first one, which shows time 0, and a fraction lost in the
        // conversion. A state of 1 second is watched for 62 frames.
        int frames = static_cast<int>(a->currentStateLength() * 60) + 2;
        for (int i = 0; i < frames; ++i) {
            w.frames(1);
            // The largest values over the whole run are kept, because an animation that returns to
            // its start would show nothing if only its last frame were compared.
            moved = std::max(moved, glm::length(g->transform().localPosition()));
            turned = std::max(turned, glm::degrees(glm::angle(g->transform().localRotation())));
            grown = std::max(grown, glm::length(g->transform().localScale() - Vec3(1)));
        }
        // Dividing degrees by 20 puts turning on the same scale as distance and size: a turn has
        // to exceed 1 degree, a move or a change of scale 0.05.
        EXPECT_GT(std::max({moved, turned / 20, grown}), 0.05f) << c.controller << "/" << c.state << " does nothing visible";
    }
}

TEST(ShippedAnimations, EveryControllerFileParses) {
    fs::path dir = fs::path(engine::App::contentDir()) / "animations";
    int files = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // Content is read by a path relative to the content folder, so the full path from the
        // directory listing is not used.
        std::string rel = "animations/" + entry.path().filename().string();
        EXPECT_NO_THROW(AnimatorController::parse(engine::ContentLoader::readFile(rel), rel)) << rel;
    }
    // Without this check an empty folder would pass, since the loop would test nothing.
    EXPECT_GT(files, 0);
}

TEST(ShippedAnimations, PopsSettleBackToRest) {
    TestWorld w;
    AnimatorController::clearCache();
    auto* g = w.make("Item");
    // A position away from the origin exposes a track that overwrites the position instead of
    // adding to it.
    g->transform().setLocalPosition(Vec3(1, 2, 3));
    auto* a = g->addComponent<Animator>();
    a->setController("Collectible");
    // Both states run on the same object in turn, so anything the first leaves behind also shows
    // in the checks after the second.
    for (const char* state : {"CollectObjectAnimation", "ChangePatternAnimation"}) {
        a->play(state);
        // 45 frames are 0.75 seconds, within which each state has to finish and return to Idle by
        // its own transition.
        w.frames(45);
        EXPECT_EQ(a->currentStateName(), "Idle") << state << " goes back to Idle";
        EXPECT_NEAR(glm::length(g->transform().localPosition() - Vec3(1, 2, 3)), 0, 1e-4) << state;
        EXPECT_NEAR(glm::length(g->transform().localScale() - Vec3(1)), 0, 1e-4) << state;
    }
}
