#pragma once
// A success or confetti effect of the HUD or scene: playing activates its object and starts the
// particle effects on it or below it; stopping deactivates it and stops them.
#include "engine/scene/Component.h"

namespace game {

class EffectPlayer : public engine::Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace game
