#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"

namespace engine {

void AnimationSystem::add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::update() {
    float dt = Time::deltaTime();
    // Animators enabled during the loop are appended; they play from the next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->advance(dt);
    }
    std::erase_if(animators_, [](const Ref<Animator>& r) {
        Animator* a = r.get();
        if (a && a->isActiveAndEnabled()) return false;
        if (a) a->listed_ = false;
        return true;
    });
}

}  // namespace engine
