// The runner workload of the peer comparison, built from the game's own components and timed a
// frame at a time, headless:
//   bench_peer_runner ITEMS JUDGES PIECES FRAMES    (defaults 500 100 2000 600)
// prints `fabricdash us_per_frame=... items=... judges=... pieces=... hits=...`.
//
// Frames of 1/60 s, physics steps of 1/50 s. The runner (RootController, kinematic body) moves
// forward at 10 units/s in its physics step; the head of the stack swings sideways,
// x = sin(frame * 0.05) * 2. ITEMS stacked items (CollectibleBehaviour, follow speed 12, 1.5 units
// behind the one before, each a trigger box of half-size 0.4) follow the head; every trigger enter
// an item is told of counts as a hit. PIECES static trigger boxes stand on 5 lanes 1.5 apart, one
// every 0.8 units from z = 10, and JUDGES more of them, one a unit, behind the last piece. The
// first 60 frames are not timed. `./dev bench peer` runs this beside the peer engine.
#include "support/RunnerRig.h"
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/EventManager.h"
#include "game/runner/CollectedObjectsParent.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/InputManager.h"
#include "game/runner/RootController.h"

namespace {

constexpr int kWarmUp = 60;
constexpr double kFrame = 1.0 / 60;

struct Clock : engine::Component {
    long long frame = 0;
    void Update() override { ++frame; }
};

// The head's sideways swing, in the physics step like the runner's own movement.
struct Swing : engine::Component {
    Clock* clock = nullptr;
    void FixedUpdate() override {
        engine::Transform& t = transform();
        engine::Vec3 p = t.localPosition();
        p.x = std::sin(static_cast<float>(clock->frame) * 0.05f) * 2.0f;
        t.setLocalPosition(p);
    }
};

struct HitCounter : engine::Component {
    long long* hits = nullptr;
    void OnTriggerEnter(engine::Collider&) override { ++*hits; }
};

engine::BoxCollider* addBox(engine::GameObject& g) {
    auto* box = g.addComponent<engine::BoxCollider>();
    box->size = {0.8f, 0.8f, 0.8f};
    box->isTrigger = true;
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        long v = std::strtol(argv[i], &end, 10);
        if (end != argv[i] && *end == 0 && v >= 0) numbers.push_back(static_cast<int>(v));
    }
    int items = 500, judges = 100, pieces = 2000, frames = 600;
    if (numbers.size() >= 4) {
        items = numbers[0];
        judges = numbers[1];
        pieces = numbers[2];
        frames = numbers[3] > 0 ? numbers[3] : 1;
    }
    engine::Log::setMinimumStderrLevel(engine::LogLevel::Error);
    engine::World world;
    world.scenes.createScene("Peer");
    world.createObject("EventManager")->addComponent<game::EventManager>();
    world.createObject("Input")->addComponent<game::InputManager>();
    auto* clock = world.createObject("Clock")->addComponent<Clock>();
    long long hits = 0;

    auto [level, runnerObject, stack, head, headItem] = bench::buildRunnerRig(world);
    headItem->collectiblesParent = stack;
    addBox(*head);
    head->addComponent<Swing>()->clock = clock;
    auto* runner = runnerObject->addComponent<game::RootController>();
    runner->rootObject = head;
    runner->forwardSpeed = 10;
    headItem->rootController = runner;

    engine::GameObject* previous = head;
    for (int i = 0; i < items; ++i) {
        engine::GameObject* g = world.createObject("Item", stack);
        g->tag = "inStack";
        g->transform().setLocalPosition({0, 0, -1.5f * static_cast<float>(i + 1)});
        auto* item = g->addComponent<game::CollectibleBehaviour>();
        item->rootController = runner;
        item->collectiblesParent = stack;
        item->isCollected = true;
        item->followSpeed = 12;
        item->joinFactor = -1.5f;
        item->target = previous;
        addBox(*g);
        g->addComponent<HitCounter>()->hits = &hits;
        previous = g;
    }
    auto lane = [](int i) { return static_cast<float>(i % 5) * 1.5f - 3.0f; };
    for (int i = 0; i < pieces; ++i) {
        engine::GameObject* p = world.createObject("Piece", level);
        p->transform().setLocalPosition({lane(i), 0, 10.0f + static_cast<float>(i) * 0.8f});
        addBox(*p);
    }
    for (int i = 0; i < judges; ++i) {
        engine::GameObject* j = world.createObject("Judge", level);
        j->transform().setLocalPosition({lane(i), 0, 10.0f + static_cast<float>(pieces) * 0.8f + static_cast<float>(i)});
        addBox(*j);
    }
    level->setActive(true);
    runner->StartGame();

    for (int f = 0; f < kWarmUp; ++f) world.frame(kFrame);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) world.frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    const double us = std::chrono::duration<double, std::micro>(end - start).count() / frames;
    std::printf("fabricdash us_per_frame=%.2f items=%d judges=%d pieces=%d hits=%lld\n", us, items, judges, pieces, hits);
    return 0;
}
