#pragma once
// Plays curves of time on its object from its first frame: position curves add to the start
// position, rotation curves add quarter turns (90 degrees per unit) to the start angles, and
// scale curves multiply the start scale. A scale curve left out keeps the scale.
#include "engine/anim/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class AutoTransform : public engine::Component {
public:
    engine::AnimationCurve xPosition, yPosition, zPosition;
    engine::AnimationCurve xRotation, yRotation, zRotation;
    engine::AnimationCurve xScale = engine::AnimationCurve::constant(1);
    engine::AnimationCurve yScale = engine::AnimationCurve::constant(1);
    engine::AnimationCurve zScale = engine::AnimationCurve::constant(1);
    float enabledTimeFrame = 0;  // seconds since the scene's load at the first frame
    engine::Vec3 startPos{0}, startRot{0}, startScale{1};

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;
};

}  // namespace game
