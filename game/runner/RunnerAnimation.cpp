/*
 * Forwards the state name to the animator and skips a null one.
 */
#include "game/runner/RunnerAnimation.h"

#include "engine/anim/Animator.h"

namespace game {

void playAnimation(engine::Animator* animator, std::string_view state) {
    if (animator) animator->play(state);
}

}  // namespace game
