#include "engine/anim/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace engine {

PunchTween::PunchTween(Transform& t, Channel channel, const Vec3& punch, float duration, int vibrato, float elasticity)
    : OffsetTween(t, channel, duration),
      punch_(punch),
      swings_(2 * std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

Vec3 PunchTween::offsetAt(float s) const {
    if (s <= 0 || s >= 1) return Vec3(0);
    // Half-swings of equal time; even ones go out, odd ones come back past the start.
    float x = s * static_cast<float>(swings_);
    int k = std::min(static_cast<int>(x), swings_ - 1);
    float local = x - static_cast<float>(k);
    float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(swings_);
    if (k % 2 == 1) amplitude *= -elasticity_;
    return punch_ * (amplitude * std::sin(local * math::kPi));
}

}  // namespace engine
