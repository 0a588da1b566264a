#pragma once
// Steps every enabled Animator once a frame, in the system update phase after the tweens.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace engine {

class Animator;

class AnimationSystem : public System {
public:
    int order() const override { return -50; }
    void update() override;
    void add(Animator& animator);
    size_t count() const { return animators_.size(); }

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
