#pragma once
// Draws a ring of `radius` in its object's XZ plane with the line drawer on its object, and pulses
// it (1.2 times its scale and back, once a second) until it is destroyed.
#include "engine/anim/Sequence.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class CircleDrawer : public engine::Component {
public:
    float radius = 1;
    int numSegments = 128;
    engine::Vec3 initialScale{1};
    engine::Sequence::Ptr sequence;

    void visit(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
