#include "game/runner/CollectedObjectsParent.h"

#include <algorithm>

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
    roster_->members.clear();
    roster_->leftCount = 0;
    items_.clear();
    const engine::GameObject* self = gameObject();
    for (engine::Animator* a : self->getComponentsInChildren<engine::Animator>()) {
        const engine::GameObject* item = a->gameObject();
        while (item != self && item->parent() != self) item = item->parent();
        if (item == self) item = nullptr;
        childAnimators.emplace_back(a);
        roster_->members.push_back({a, item, roster_->joins, UINT32_MAX});
        if (item) items_.insert(item);
    }
}

void CollectedObjectsParent::add(const engine::GameObject& item, std::vector<engine::Animator*> animators) {
    items_.insert(&item);
    for (engine::Animator* a : animators) {
        childAnimators.emplace_back(a);
        roster_->members.push_back({a, &item, roster_->joins, UINT32_MAX});
    }
}

void CollectedObjectsParent::itemLeft(const engine::GameObject& item) {
    if (!items_.erase(&item)) return;
    Roster& r = *roster_;
    // Waves of this join and earlier ones still show it; later ones do not.
    for (Member& m : r.members)
        if (m.item == &item && m.left == UINT32_MAX) {
            m.left = r.joins + 1;
            ++r.leftCount;
        }
    childAnimators.erase(std::remove_if(childAnimators.begin(), childAnimators.end(),
                                        [&](const engine::Ref<engine::Animator>& a) {
                                            engine::Animator* p = a.get();
                                            return p && p->gameObject()->isChildOf(&item);
                                        }),
                         childAnimators.end());
}

void CollectedObjectsParent::StackAnimation(EventParam&) {
    engine::Log::info("StartAnimatons");
    Roster& r = *roster_;
    // Members that left are dropped once no wave can still show them.
    if (r.runningWaves == 0 && r.leftCount > 0) {
        std::erase_if(r.members, [](const Member& m) { return m.left != UINT32_MAX; });
        r.leftCount = 0;
    }
    ++r.joins;
    // The item joining has just become the stack's last child.
    engine::GameObject* self = gameObject();
    if (self->childCount() > 0) {
        engine::GameObject* tail = self->child(self->childCount() - 1);
        if (!items_.count(tail)) add(*tail, tail->getComponentsInChildren<engine::Animator>());
    }
    startRoutine(StackAnimationCRT(roster_, r.joins, r.members.size()));
}

engine::Routine CollectedObjectsParent::StackAnimationCRT(std::shared_ptr<Roster> roster, uint32_t join, size_t end) {
    ++roster->runningWaves;
    struct Running {
        Roster& roster;
        ~Running() { --roster.runningWaves; }
    } running{*roster};
    for (size_t i = end; i-- > 0;) {
        const Member& m = roster->members[i];
        if (m.joined > join || m.left <= join) continue;
        playAnimation(m.animator.get(), "CollectObjectAnimation");
        co_await engine::WaitForSeconds(animWaitTime);
    }
}

}  // namespace game
