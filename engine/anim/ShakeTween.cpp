/*
 * Draws a chain of random points once, when the shake starts, then answers the offset for a share
 * of the time by interpolating along it. begin() has to fill points_ before offsetAt() gives
 * anything but zero. Both ends are zero, so a finished shake leaves no offset behind.
 */
#include "engine/anim/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Random.h"

namespace engine {
namespace {
Vec3 randomUnit() {
    for (int i = 0; i < 16; ++i) {
        Vec3 v(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f));
        float len = glm::length(v);
        if (len > 1e-3f && len <= 1) return v / len;
    }
    return Vec3(1, 0, 0);
}
}  // namespace

ShakeTween::ShakeTween(Transform& t, Channel channel, float duration, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut)
    : OffsetTween(t, channel, duration),
      strength_(strength),
      jolts_(std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(duration, 0.0f))))),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {}

void ShakeTween::begin() {
    points_.assign(1, Vec3(0));
    Vec3 dir = randomUnit();
    for (int i = 1; i < jolts_; ++i) {
        if (i > 1) {
            // Turn back, then stray from straight back by up to the randomness angle.
            Vec3 back = -dir;
            Vec3 axis = glm::cross(back, randomUnit());
            if (glm::length(axis) < 1e-4f) axis = glm::cross(back, Vec3(0, 1, 0.5f));
            float angle = Random::range(-randomness_, randomness_) * math::kDeg2Rad;
            dir = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
        }
        // The constructor's minimum of two jolts keeps the divisor above zero; with 5 jolts the
        // fades are 1, 0.75, 0.5 and 0.25.
        float fade = fadeOut_ ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(jolts_ - 1) : 1.0f;
        points_.push_back(dir * strength_ * fade);
    }
    points_.push_back(Vec3(0));
}

Vec3 ShakeTween::offsetAt(float s) const {
    if (points_.size() < 2 || s <= 0 || s >= 1) return Vec3(0);
    float x = s * static_cast<float>(points_.size() - 1);
    // With 6 points, s = 0.5 gives x = 2.5, halfway from point 2 to point 3. The cap keeps k + 1
    // in range if rounding lifts x to the last point.
    size_t k = std::min(static_cast<size_t>(x), points_.size() - 2);
    return detail::lerpValue(points_[k], points_[k + 1], x - static_cast<float>(k));
}

}  // namespace engine
