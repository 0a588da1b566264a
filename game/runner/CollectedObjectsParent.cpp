/*
 * Keeps a roster of the stack's animators and plays a wave over it for every COLLECTIBLE_PICKED
 * event. StackAnimation numbers the join, lists the stack's last child if it is new, and starts a
 * routine that walks the roster backwards. Waves overlap and share that roster, so entries of
 * items that left are only marked by itemLeft and are erased when no wave is running. The picked
 * item must already be the last child when the event is raised, since the event itself does not
 * name it.
 */
#include "game/runner/CollectedObjectsParent.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/RunnerAnimation.h"

namespace game {

FD_COMPONENT(CollectedObjectsParent);

void CollectedObjectsParent::visit(engine::Fields& f) {
    f("childAnimators", childAnimators);
    f("animWaitTime", animWaitTime);
}

void CollectedObjectsParent::Awake() {
    gatherAnimators();
    makeRoomForTheLevel();
}

// A stack holds at most every piece of its level: room for all of them (and their controllers)
// is made once, when the level is built.
void CollectedObjectsParent::makeRoomForTheLevel() {
    engine::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    size_t pieces = 0, animators = 0;
    root->forEachInHierarchy([&](engine::GameObject& g) {
        // Pieces already under the stack are skipped because the current sizes below include them:
        // 3 children and 20 pieces elsewhere give room for 23.
        if (g.getComponent<CollectibleBehaviour>() && !g.isChildOf(gameObject())) {
            ++pieces;
            g.forEachInHierarchy([&](engine::GameObject& part) {
                for (const auto& c : part.components())
                    if (dynamic_cast<engine::Animator*>(c.get())) ++animators;
            });
        }
    });
    gameObject()->reserveChildren(gameObject()->childCount() + static_cast<int>(pieces));
    childAnimators.reserve(childAnimators.size() + animators);
    roster_->members.reserve(roster_->members.size() + animators);
}

void CollectedObjectsParent::OnEnable() {
    EventManager::StartListening(GameConstants::GameEvents::COLLECTIBLE_PICKED, this, &CollectedObjectsParent::StackAnimation);
}

void CollectedObjectsParent::OnDisable() {
    EventManager::StopListening(GameConstants::GameEvents::COLLECTIBLE_PICKED, this, &CollectedObjectsParent::StackAnimation);
}

// Rebuilds both lists from the hierarchy. Each animator is traced up to the direct child of the
// stack that holds it; one on the stack parent itself gets no item, so itemLeft never marks it.
void CollectedObjectsParent::gatherAnimators() {
    childAnimators.clear();
    roster_->members.clear();
    roster_->leftCount = 0;
    const engine::GameObject* self = gameObject();
    for (engine::Animator* a : self->getComponentsInChildren<engine::Animator>()) {
        const engine::GameObject* item = a->gameObject();
        while (item != self && item->parent() != self) item = item->parent();
        if (item == self) item = nullptr;
        childAnimators.emplace_back(a);
        // At level build `joins` is 0, so these members belong to every wave, the first being
        // number 1.
        roster_->members.push_back({a, item, roster_->joins, UINT32_MAX});
    }
}

// Stamps the members with the current join number, so StackAnimation must raise the number before
// calling this. The new item then belongs to the wave about to start and to no earlier one.
void CollectedObjectsParent::add(const engine::GameObject& item) {
    item.forEachComponentInChildren<engine::Animator>([&](engine::Animator* a) {
        childAnimators.emplace_back(a);
        roster_->members.push_back({a, &item, roster_->joins, UINT32_MAX});
    });
}

// The newest item's controllers are the last members (an item without any is listed again,
// which adds nothing).
bool CollectedObjectsParent::listed(const engine::GameObject& item) const {
    const std::vector<Member>& m = roster_->members;
    return !m.empty() && m.back().item == &item && m.back().left == UINT32_MAX;
}

void CollectedObjectsParent::itemLeft(const engine::GameObject& item) {
    Roster& r = *roster_;
    bool found = false;
    // Waves of this join and earlier ones still show it; later ones do not.
    for (Member& m : r.members)
        if (m.item == &item && m.left == UINT32_MAX) {
            // An item that leaves after join 3 gets 4 here: waves 1 to 3 still play it, wave 4
            // skips it. The entry keeps its place because running waves hold indices into the
            // list.
            m.left = r.joins + 1;
            ++r.leftCount;
            found = true;
        }
    if (!found) return;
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
        // Erasing shifts the later members, which would make a suspended wave skip or repeat some;
        // hence the test for running waves.
        std::erase_if(r.members, [](const Member& m) { return m.left != UINT32_MAX; });
        r.leftCount = 0;
    }
    ++r.joins;
    // The item joining has just become the stack's last child.
    engine::GameObject* self = gameObject();
    if (self->childCount() > 0) {
        engine::GameObject* tail = self->child(self->childCount() - 1);
        if (!listed(*tail)) add(*tail);
    }
    // The current size is passed as the end, so members added later lie outside this wave.
    startRoutine(StackAnimationCRT(roster_, r.joins, r.members.size()));
}

// The roster is taken by shared pointer so that it outlives this component if a wave is still
// suspended. The guard lowers the count when the routine ends and also when its frame is destroyed
// halfway, so old members can be dropped again.
engine::Routine CollectedObjectsParent::StackAnimationCRT(std::shared_ptr<Roster> roster, uint32_t join, size_t end) {
    ++roster->runningWaves;
    struct Running {
        Roster& roster;
        ~Running() { --roster.runningWaves; }
    } running{*roster};
    // The index is tested before it is lowered, so an empty roster ends at once and the unsigned
    // value never wraps inside the loop.
    for (size_t i = end; i-- > 0;) {
        // This reference must not be used after the wait below: a join in the meantime may add
        // members and move the vector's storage.
        const Member& m = roster->members[i];
        // Skipped members cost no waiting time; ten played ones at 0.03 seconds take 0.3 seconds.
        if (m.joined > join || m.left <= join) continue;
        playAnimation(m.animator.get(), "CollectObjectAnimation");
        co_await engine::WaitForSeconds(animWaitTime);
    }
}

}  // namespace game
