#pragma once
// Base of tweens that add an offset to a transform's position or scale instead of setting it
// (punch, shake): each step applies the change of the offset since the last step, so they mix
// with other tweens and code moving the same object. A kill takes the offset back.
#include "engine/anim/Tween.h"

namespace engine {

class OffsetTween : public Tween {
public:
    enum class Channel { Position, LocalPosition, Scale };
    OffsetTween(Transform& t, Channel channel, float duration);

protected:
    // The offset at share `s` (0..1) of one loop.
    virtual Vec3 offsetAt(float s) const = 0;
    void seekLoop(double from, double to) override;
    void killed() override;

private:
    void apply(const Vec3& offset);
    Transform* transform_;
    Channel channel_;
    Vec3 applied_{0, 0, 0};
};

}  // namespace engine
