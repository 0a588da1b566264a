#pragma once
// How a screen comes in or goes out: at once, by a fade of its group opacity, or by a sideways swipe.
#include "engine/anim/AnimationCurve.h"
#include "engine/content/ReactionList.h"
#include "game/ui/animation/UIAnimation.h"

namespace game {

struct TransitionInfo {
    enum class AnimationType { Fade = 0, Swipe = 1 };

    bool animate = false;
    AnimationType animationType = AnimationType::Fade;
    float animationDuration = 0.35f;
    UIAnimation::Style animationStyle = UIAnimation::Style::EaseOut;
    engine::AnimationCurve animationCurve;
    engine::ReactionList onTransition;

    void visit(engine::Fields& f);
};

}  // namespace game
