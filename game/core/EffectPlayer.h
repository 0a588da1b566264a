#pragma once
// A success or confetti effect: wraps the particle effect found on its object or below it.
// Playing activates its object and starts the particles; stopping deactivates the object and
// stops them.
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace game {

class EffectPlayer : public engine::Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // The wrapped particle effect, or none.
    engine::ParticleSystem* particles() const;

private:
    bool playing_ = false;
};

}  // namespace game
