#pragma once
// A punch: out by the full punch, back past the start by `elasticity` of the swing, `vibrato`
// times, each swing smaller, ending where it began.
#include "engine/anim/OffsetTween.h"

namespace engine {

class PunchTween : public OffsetTween {
public:
    PunchTween(Transform& t, Channel channel, const Vec3& punch, float duration, int vibrato, float elasticity);

protected:
    Vec3 offsetAt(float s) const override;

private:
    Vec3 punch_;
    int swings_;
    float elasticity_;
};

}  // namespace engine
