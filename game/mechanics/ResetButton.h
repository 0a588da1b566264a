#pragma once
// A button that can pulse to draw attention: Highlight() scales it to 1.2 times its size and back,
// a second each way, until the button is disabled, which also puts its size back.
#include "engine/anim/Sequence.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"

namespace game {

class ResetButton : public engine::Button {
public:
    engine::Sequence::Ptr mySequence;
    engine::Vec3 initialScale{1};

    void Highlight();

    void Start() override;
    void OnDisable() override;
};

}  // namespace game
