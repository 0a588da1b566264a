#pragma once
// Steps every enabled ParticleSystem on an active object once a frame, after the animators.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation : public System {
public:
    int order() const override { return -40; }
    void update() override;
    void add(ParticleSystem& system);
    // The effects being simulated (for drawing).
    const std::vector<Ref<ParticleSystem>>& systems() const { return systems_; }

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
