/*
 * Loads listeners from JSON, moves a partner in and out of them through real physics steps, and
 * compares the level events that come out with the expected list. A contact must pass the grace
 * period, the tag and layer filters or the impulse limit before its reactions run. The reactions
 * call methods such as WinLevel, which raise events on the bus, and the world records their names.
 * The grace period has to be stepped through before a touch can count, so the tests step first and
 * touch afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CollisionEventListener.h"
#include "game/runner/TriggerEventListener.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace {

using E = game::GameConstants::LEVEL_EVENTS;

// A listener on a trigger box at the origin, a kinematic partner that moves in and out, and a
// record of the level events the reactions raise. One physics step per frame.
struct ListenerWorld : TestWorld {
    // Names in the order they were raised, so a comparison checks order and repeats as well as
    // presence.
    std::vector<std::string> events;
    int owner = 0;
    engine::GameObject* partner = nullptr;

    ListenerWorld() {
        make("EventManager")->addComponent<game::EventManager>();
        for (const char* name : {E::LEVEL_COMPLETED, E::LEVEL_FAILED, E::OBJECTIVE_COMPLETED, E::OBJECTIVE_FAILED})
            game::EventManager::StartListening(name, game::EventListener(&owner, name, [this, name](game::EventParam&) {
                                                   // The name is captured by value because the loop
                                                   // variable changes with each subscription; `this`
                                                   // stays valid as long as the world is not moved.
                                                   events.push_back(name);
                                               }));
    }
    // Builds the objects as the game's content loader does, gives them to a new scene and returns
    // its first root. The world's scenes own the objects, so the pointer is good only while the
    // world lives.
    engine::GameObject* load(const std::string& json) {
        auto scene = std::make_unique<engine::Scene>("Content");
        for (auto& root : engine::ContentLoader::buildObjects(engine::Json::parse(json), "level.json")) scene->adopt(std::move(root));
        return world.scenes.addScene(std::move(scene), false).root(0);
    }
    void addPartner(const std::string& tag, int layer, bool trigger = true) {
        partner = make("Partner");
        partner->tag = tag;
        partner->setLayer(layer);
        // Starts ten units away from the listener at the origin, so that creating the partner is
        // not a touch already.
        partner->transform().setPosition({0, 0, 10});
        partner->addComponent<engine::BoxCollider>()->isTrigger = trigger;
        // A kinematic body is not pushed by gravity or contacts, so the partner stays exactly
        // where a test puts it.
        partner->addComponent<engine::Rigidbody>()->isKinematic = true;
    }
    // 0.02 s a frame, 50 frames a second. Speeds and waits in these tests follow from this length.
    void step(int n = 1) { frames(n, 0.02); }
    void touch() {
        partner->transform().setPosition({0, 0, 0});
        step();
    }
    void leave() {
        partner->transform().setPosition({0, 0, 10});
        step();
    }
};

// The first reaction passes 2 and so raises its event twice. No requiredTag is given although the
// tag is restricted, which brings in the listener's own tag.
const char* kTriggerListener = R"({"objects": [{"name": "Gate", "tag": "Obstacle", "components": [
    {"type": "BoxCollider", "isTrigger": true},
    {"type": "TriggerEventListener", "activatingLatency": 5,
     "tagRestriction": true, "layerRestriction": true, "requiredLayer": 1024,
     "onCollisionEnter": [{"target": "Gate", "call": "TriggerEventListener.CompleteObjective", "args": [2]},
                          {"target": "Gate", "call": "TriggerEventListener.WinLevel"}],
     "oCollisionExit": [{"target": "Gate", "call": "TriggerEventListener.LoseLevel"}]}]}]})";

}  // namespace

// The cases bracket a wait of about 60 frames plus the latency counted in frames. With latency 10
// a touch after 65 frames is still ignored and one after 71 counts.
TEST(ContactListeners, IgnoreContactsDuringTheGracePeriod) {
    struct Case {
        float latency;
        int framesBefore;
        bool counts;
    } cases[] = {{0, 59, false}, {0, 61, true}, {10, 65, false}, {10, 71, true}};
    for (const Case& c : cases) {
        ListenerWorld w;
        engine::GameObject* gate = w.load(R"({"objects": [{"name": "Gate", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "TriggerEventListener", "onCollisionEnter": [{"target": "Gate", "call": "TriggerEventListener.FailObjective"}]}]}]})");
        gate->getComponent<game::TriggerEventListener>()->activatingLatency = c.latency;
        w.addPartner("Untagged", 0);
        w.step(c.framesBefore);
        // The touch steps one frame itself, so after 59 frames the contact comes in the 60th.
        w.touch();
        EXPECT_EQ(w.events.size(), c.counts ? 1u : 0u) << "latency " << c.latency << " after " << c.framesBefore << " frames";
    }
}

// The accepted case gives two objectives and a win on entering, then a loss on leaving. The other
// two fail one filter each, the layer or the tag, and must stay silent on leaving too.
TEST(ContactListeners, FilterByTagAndLayerAndRunTheReactions) {
    struct Case {
        const char* tag;
        int layer;
        std::vector<std::string> expected;
    } cases[] = {
        // An empty required tag becomes the listener's own ("Obstacle"); 1024 is layer 10.
        {"Obstacle", 10, {E::OBJECTIVE_COMPLETED, E::OBJECTIVE_COMPLETED, E::LEVEL_COMPLETED, E::LEVEL_FAILED}},
        {"Obstacle", 11, {}},
        {"girl", 10, {}},
    };
    for (const Case& c : cases) {
        ListenerWorld w;
        w.load(kTriggerListener);
        w.addPartner(c.tag, c.layer);
        // Longer than the grace period of about 60 + 5 frames, so an empty result can come only
        // from the filters.
        w.step(70);
        w.touch();
        w.leave();
        EXPECT_EQ(w.events, c.expected) << c.tag << " on layer " << c.layer;
    }
}

TEST(ContactListeners, CollisionsCountOnlyAboveTheImpulseAndMarkTheImpact) {
    struct Case {
        float minActivationMagnitude;
        bool counts;
    } cases[] = {{0.5f, true}, {1e12f, false}};
    for (const Case& c : cases) {
        ListenerWorld w;
        engine::GameObject* wall = w.load(R"({"objects": [
            {"name": "Wall", "components": [
                {"type": "BoxCollider"},
                {"type": "CollisionEventListener", "impactParticle": "Spark",
                 "onCollisionEnter": [{"target": "Wall", "call": "CollisionEventListener.LoseLevel"}]}]},
            {"name": "Spark", "active": false}]})");
        wall->getComponent<game::CollisionEventListener>()->minActivationMagnitude = c.minActivationMagnitude;
        w.addPartner("Untagged", 0, false);
        w.step(70);
        // Stops just short of the wall first. A jump straight from z = 10 would make the last move
        // 9.5 units in one step, or 475 units a second instead of 50.
        w.partner->transform().setPosition({0, 0, 1.5f});
        w.step();
        w.partner->transform().setPosition({0, 0, 0.5f});  // moving in at 50 units a second
        w.step();
        EXPECT_EQ(w.events.size(), c.counts ? 1u : 0u) << c.minActivationMagnitude;
        int sparks = 0;
        // A copy keeps the template's name and the inactive template is counted as well, so a
        // rejected hit gives 1 and an accepted one gives 2.
        w.world.scenes.forEachObject([&](engine::GameObject& g) { sparks += g.name == "Spark" ? 1 : 0; });
        EXPECT_EQ(sparks, c.counts ? 2 : 1) << "the template, and one copy per accepted start";
    }
}

TEST(ContactListeners, BadContentIsOneErrorLineAndTheRestLoads) {
    // The capture starts before the content is loaded, because the errors are written during
    // loading.
    LogCapture log;
    ListenerWorld w;
    engine::GameObject* gate = w.load(R"({"objects": [{"name": "Gate", "components": [
        {"type": "TriggerEventListener", "tagRestriction": true, "requiredTag": "Obstacel",
         "layerRestriction": true, "requiredLayer": 536870912,
         "onCollisionEnter": [{"target": "Gate", "call": "TriggerEventListener.WinLvel"},
                              {"target": "Gate", "call": "TriggerEventListener.WinLevel"}]}]}]})");
    EXPECT_TRUE(log.has("[Content] level.json: object \"Gate\": component TriggerEventListener: field \"requiredTag\": "
                        "unknown tag \"Obstacel\" (tags are listed in tags.json)"));
    EXPECT_TRUE(log.has("[Content] level.json: object \"Gate\": component TriggerEventListener: field \"requiredLayer\": "
                        "layer 29 has no name (layers are named in layers.json)"));
    EXPECT_TRUE(log.has("[Content] level.json: object \"Gate\": component TriggerEventListener: field \"onCollisionEnter[0]\": "
                        "unknown operation \"TriggerEventListener.WinLvel\"; the reaction is left out"));
    auto* listener = gate->getComponent<game::TriggerEventListener>();
    ASSERT_EQ(listener->onCollisionEnter.reactions.size(), 1u);
    // Runs the reactions directly, without a contact, so neither the bad tag and layer nor the
    // grace period is in the way. The misspelt first entry was dropped, and the valid second one
    // still works.
    listener->onCollisionEnter.invoke();
    EXPECT_EQ(w.events, std::vector<std::string>{E::LEVEL_COMPLETED});
}
