#pragma once
// A small level built in code: the event bus, the input receiver, a runner with its stack and
// head, and helpers for pieces, gates, obstacles, judges and the finish. Everything is put together
// under an inactive level and switched on at once, as a copied level template is.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CollectedObjectsParent.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/DressController.h"
#include "game/runner/FinishController.h"
#include "game/runner/GirlController.h"
#include "game/runner/InputManager.h"
#include "game/runner/RootController.h"
#include "game/runner/RunnerSound.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace runnertest {

using engine::GameObject;
using engine::Vec3;

// Every sound the runner asks for, as "play id", "play id loop" or "stop id".
struct SoundLog {
    std::vector<std::string> calls;
    SoundLog() {
        game::RunnerSound::play = [this](const std::string& id, bool loop, float) {
            calls.push_back("play " + id + (loop ? " loop" : ""));
        };
        game::RunnerSound::stop = [this](const std::string& id) { calls.push_back("stop " + id); };
    }
    ~SoundLog() {
        game::RunnerSound::play = nullptr;
        game::RunnerSound::stop = nullptr;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

// Every raise of the named events, in order.
struct EventLog {
    std::vector<std::string> names;
    std::vector<int> ints;
    explicit EventLog(std::initializer_list<const char*> events) {
        for (const char* e : events) {
            std::string name = e;
            game::EventManager::StartListening(name, game::EventListener(this, name, [this, name](game::EventParam& p) {
                names.push_back(name);
                ints.push_back(p.paramInt);
            }));
        }
    }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& e : names) n += e == name;
        return n;
    }
};

struct RunnerFixture : TestWorld {
    SoundLog sounds;
    GameObject* level = nullptr;
    GameObject* staging = nullptr;  // inactive: pieces are built here, then moved into the level
    game::InputManager* input = nullptr;
    GameObject* runnerObject = nullptr;
    game::RootController* runner = nullptr;
    GameObject* stack = nullptr;
    GameObject* head = nullptr;
    game::CollectibleBehaviour* headItem = nullptr;
    GameObject* judges = nullptr;
    game::FinishController* finish = nullptr;
    int made = 0;

    RunnerFixture() {
        make("EventManager")->addComponent<game::EventManager>();
        input = make("Input")->addComponent<game::InputManager>();
        staging = make("Staging");
        staging->setActive(false);
        level = make("Level");
        level->setActive(false);
        runnerObject = make("Runner", level);
        runnerObject->addComponent<engine::Rigidbody>()->isKinematic = true;
        stack = make("Stack", runnerObject);
        stack->addComponent<game::CollectedObjectsParent>()->animWaitTime = 0.03f;
        head = make("Head", stack);
        head->tag = "inStack";
        headItem = head->addComponent<game::CollectibleBehaviour>();
        headItem->firstChild = true;
        headItem->isCollected = true;
        headItem->patternName = "Plain";
        box(head, {1.3f, 1.2f, 1.1f}, {0, 0.6f, 0});
        runner = runnerObject->addComponent<game::RootController>();
        runner->rootObject = head;
        runner->forwardSpeed = 10;
        runner->horizontalSpeed = 0.01f;
        runner->xOffset = 2.5f;
        runner->inputClampValue = 60;
        headItem->rootController = runner;
        headItem->collectiblesParent = stack;
        judges = make("Judges", level);
        finish = make("Finish", level)->addComponent<game::FinishController>();
        finish->collectibleParent = stack;
        finish->GirlsParent = judges;
        finish->rootController = runner;
    }

    static engine::BoxCollider* box(GameObject* g, Vec3 size, Vec3 center = {0, 0, 0}, bool enabled = true) {
        auto* b = g->addComponent<engine::BoxCollider>();
        b->isTrigger = true;
        b->size = size;
        b->center = center;
        b->setEnabled(enabled);
        return b;
    }

    // Switches the level on: the creation steps of everything in it run now.
    void start() { level->setActive(true); }

    // Puts an object built under `staging` into the level (its creation steps run now).
    GameObject* place(GameObject* g, GameObject* parent = nullptr) {
        g->setParent(parent ? parent : level, false);
        return g;
    }

    // A piece lying on the track at clothing stage `stage`, with its four models.
    game::CollectibleBehaviour* piece(float x, float z, int stage = 0, const std::string& name = "") {
        GameObject* g = make(name.empty() ? "Piece" + std::to_string(++made) : name, staging);
        g->tag = "collectible";
        g->transform().setLocalPosition({x, 0, z});
        auto* item = g->addComponent<game::CollectibleBehaviour>();
        item->rootController = runner;
        item->collectiblesParent = stack;
        item->followSpeed = 20;
        item->joinFactor = 1.3f;
        item->destroySpeed = 3;
        item->objectIndex = stage;
        item->patternName = "Plain";
        item->fabricCollider = box(g, {1, 0.7f, 1}, {0, 0.35f, 0});
        item->DressCollider = box(g, {1, 1.4f, 0.9f}, {0, 0.7f, 0}, false);
        g->addComponent<engine::Animator>()->controller = "Piece";
        const char* models[4][2] = {{"Cloth", "Fabric"}, {"Sewing", "Fabric"}, {"Dress", "Dress"}, {"Gown", "Dress"}};
        for (auto& m : models) {
            GameObject* model = make(m[0], g);
            model->tag = m[1];
            auto* dc = model->addComponent<game::DressController>();
            dc->collectibleBehaviour = item;
            dc->patternNames = {"Plain", "Stripes"};
            dc->patternMats = {plain, stripes};
            if (std::string(m[1]) == "Fabric") {
                auto* r = model->addComponent<engine::SkinnedMeshRenderer>();
                r->mesh = engine::Mesh::box();
                r->setSharedMaterial(plain);
                dc->fabricMesh = r;
            } else {
                auto* r = model->addComponent<engine::MeshRenderer>();
                r->mesh = engine::Mesh::box();
                r->setSharedMaterial(plain);
                dc->dressMesh = r;
            }
            make("Shadow", model)->transform().setLocalPosition({0, 0.03f, 0});  // as every model has
        }
        place(g);
        return item;
    }

    // A piece already in the stack (joined by touching the head or the tail).
    game::CollectibleBehaviour* stacked(int stage = 0) {
        game::CollectibleBehaviour* item = piece(0, 30, stage);
        GameObject* tail = stack->child(stack->childCount() - 1);
        item->onContact(*tail);
        return item;
    }

    // A gate, obstacle or finish line: a tagged trigger box across the track at z.
    GameObject* across(const std::string& tag, const std::string& name, float z, float x = 0, float width = 8) {
        GameObject* g = make(name, level);
        g->tag = tag;
        g->transform().setPosition({x, 0, z});
        box(g, {width, 2.4f, 0.6f}, {0, 1.2f, 0});
        return g;
    }

    // A judge in her bikini at (x, z), with her two dress models hidden.
    game::GirlController* judge(float x, float z) {
        GameObject* g = make("Judge" + std::to_string(judges->childCount() + 1), level->activeSelf() ? staging : judges);
        g->tag = "girl";
        g->transform().setLocalPosition({x, 0, z});
        g->transform().setLocalEulerAngles({0, x < 0 ? 90.0f : -90.0f, 0});
        auto* girl = g->addComponent<game::GirlController>();
        girl->speed = 2.4f;
        girl->rootController = runner;
        box(g, {1, 2, 4}, {0, 1, 0.25f});
        g->addComponent<engine::Animator>()->controller = "Judge";
        GameObject* bikini = make("Bikini", g);
        girl->bikinies = bikini;
        for (const char* n : {"Dress", "Gown"}) {
            GameObject* d = make(n, g);
            auto* r = d->addComponent<engine::SkinnedMeshRenderer>();
            r->mesh = engine::Mesh::box();
            d->setActive(false);
            girl->dressMeshes.emplace_back(r);
        }
        if (g->parent() == staging) place(g, judges);
        return girl;
    }

    // One drag event of dx reference pixels, as the input receiver takes it.
    void drag(float dx) { input->dragBy({dx, 0}); }

    // Runs frames until `done` or `seconds` of game time passed.
    template <class F> bool until(F&& done, double seconds) {
        double end = world.time.time + seconds;
        while (!done()) {
            if (world.time.time >= end) return false;
            frames(1);
        }
        return true;
    }

    std::shared_ptr<engine::Material> plain = std::make_shared<engine::Material>(engine::Color(1, 1, 1, 1), "plain");
    std::shared_ptr<engine::Material> stripes = std::make_shared<engine::Material>(engine::Color(1, 0, 0.5f, 1), "stripes");
};

}  // namespace runnertest
