#pragma once
// The stack parent: plays a pick-up wave over the stack whenever an item joins, from the newest
// item toward the head, one controller every animWaitTime seconds.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/EventParam.h"

namespace game {

class CollectedObjectsParent : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> childAnimators;
    float animWaitTime = 0.03f;

    void StackAnimation(EventParam& param);
    engine::Routine StackAnimationCRT(std::vector<engine::Ref<engine::Animator>> wave);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void gatherAnimators();
};

}  // namespace game
