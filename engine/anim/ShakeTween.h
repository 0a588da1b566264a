#pragma once
// A shake: straight jolts between random points around the start, ending at the start. The
// points are drawn from the engine's seeded randomness when the shake starts.
#include <vector>

#include "engine/anim/OffsetTween.h"

namespace engine {

class ShakeTween : public OffsetTween {
public:
    ShakeTween(Transform& t, Channel channel, float duration, const Vec3& strength, int vibrato, float randomness,
               bool fadeOut);

protected:
    void begin() override;
    Vec3 offsetAt(float s) const override;

private:
    Vec3 strength_;
    int jolts_;
    float randomness_;
    bool fadeOut_;
    std::vector<Vec3> points_;  // jolts_ + 1 points, the first and last at the start
};

}  // namespace engine
