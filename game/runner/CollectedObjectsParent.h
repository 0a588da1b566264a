#pragma once
// The stack parent: plays a pick-up wave over the stack whenever an item joins, from the newest
// item toward the head, one controller every animWaitTime seconds. Each wave walks the stack as
// it was when it started; waves overlap and are never stopped.
//
// The stack's controllers are gathered once; after that the list follows the items that join
// (the controllers under an item when it joins) and leave (knocked off, or destroyed while in the
// stack), so a join costs the same however long the stack is. Every controller keeps the joins
// during which it was in the stack, which is all a wave needs to walk the stack as it was.
// The lists have room for every piece of the level from the start, so a join allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/foundation/EventParam.h"

namespace game {

class CollectedObjectsParent : public engine::Component {
public:
    // A controller of the stack and the joins it was there for: from `joined` until before `left`.
    struct Member {
        engine::Ref<engine::Animator> animator;
        const engine::GameObject* item = nullptr;  // the stack's child it belongs to (none: the parent's own)
        uint32_t joined = 0;
        uint32_t left = UINT32_MAX;
    };
    struct Roster {
        std::vector<Member> members;  // in stack order
        uint32_t joins = 0;
        int runningWaves = 0;
        size_t leftCount = 0;
    };

    // The stack's controllers now, in hierarchy order.
    std::vector<engine::Ref<engine::Animator>> childAnimators;
    float animWaitTime = 0.03f;

    void StackAnimation(EventParam& param);
    // The wave of join number `join`: the members of the roster before `end` that were in the stack then.
    engine::Routine StackAnimationCRT(std::shared_ptr<Roster> roster, uint32_t join, size_t end);
    // `item` leaves the stack (knocked off, or destroyed while in it).
    void itemLeft(const engine::GameObject& item);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void gatherAnimators();
    // Lists the controllers of `item` (its active ones, in hierarchy order).
    void add(const engine::GameObject& item);
    bool listed(const engine::GameObject& item) const;
    void makeRoomForTheLevel();

    std::shared_ptr<Roster> roster_ = std::make_shared<Roster>();
};

}  // namespace game
