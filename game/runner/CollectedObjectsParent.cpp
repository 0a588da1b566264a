#include "game/runner/CollectedObjectsParent.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/runner/RunnerAnimation.h"

namespace game {

FD_COMPONENT(CollectedObjectsParent);

void CollectedObjectsParent::visit(engine::Fields& f) {
    f("childAnimators", childAnimators);
    f("animWaitTime", animWaitTime);
}

void CollectedObjectsParent::Awake() { gatherAnimators(); }

void CollectedObjectsParent::OnEnable() {
    EventManager::StartListening(GameConstants::GameEvents::COLLECTIBLE_PICKED, this, &CollectedObjectsParent::StackAnimation);
}

void CollectedObjectsParent::OnDisable() {
    EventManager::StopListening(GameConstants::GameEvents::COLLECTIBLE_PICKED, this, &CollectedObjectsParent::StackAnimation);
}

void CollectedObjectsParent::gatherAnimators() {
    childAnimators.clear();
    for (engine::Animator* a : gameObject()->getComponentsInChildren<engine::Animator>()) childAnimators.emplace_back(a);
}

void CollectedObjectsParent::StackAnimation(EventParam&) {
    engine::Log::info("StartAnimatons");
    gatherAnimators();
    // Each wave walks the stack as it was when it started; waves overlap and are never stopped.
    startRoutine(StackAnimationCRT(childAnimators));
}

engine::Routine CollectedObjectsParent::StackAnimationCRT(std::vector<engine::Ref<engine::Animator>> wave) {
    for (size_t i = wave.size(); i-- > 0;) {
        playAnimation(wave[i].get(), "CollectObjectAnimation");
        co_await engine::WaitForSeconds(animWaitTime);
    }
}

}  // namespace game
