#pragma once
// The runner's skeleton as the benchmarks build it: an inactive level holding a kinematic runner,
// its stack parent and the stack's head item. The caller adds what its workload needs (the
// runner's controller, shapes, pieces) and then wakes the level.
#include "engine/physics/Rigidbody.h"
#include "engine/time/World.h"
#include "game/runner/CollectedObjectsParent.h"
#include "game/runner/CollectibleBehaviour.h"

namespace bench {

struct RunnerRig {
    engine::GameObject* level = nullptr;
    engine::GameObject* runnerObject = nullptr;
    engine::GameObject* stack = nullptr;
    engine::GameObject* head = nullptr;
    game::CollectibleBehaviour* headItem = nullptr;
};

inline RunnerRig buildRunnerRig(engine::World& world) {
    RunnerRig rig;
    rig.level = world.createObject("Level");
    rig.level->setActive(false);  // built whole, then woken at once like content
    rig.runnerObject = world.createObject("Runner", rig.level);
    rig.runnerObject->addComponent<engine::Rigidbody>()->isKinematic = true;
    rig.stack = world.createObject("Stack", rig.runnerObject);
    rig.stack->addComponent<game::CollectedObjectsParent>();
    rig.head = world.createObject("Head", rig.stack);
    rig.head->tag = "inStack";
    rig.headItem = rig.head->addComponent<game::CollectibleBehaviour>();
    rig.headItem->firstChild = rig.headItem->isCollected = true;
    return rig;
}

}  // namespace bench
