/*
 * Turns a linear share of time into an eased one, and translates curves to and from their content
 * names. One switch picks a closed formula per curve; the power curves share three helpers, and
 * the bounce curves are built from outBounce by mirroring and halving. Names are stored in enum
 * order, so a curve's value is also its index in both lookups. Nothing here keeps state, so calls
 * may come in any order.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// About 2.595. The in-out curve halves the overshoot of each side, so it takes a larger constant
// to still pass its ends by about 10% of the change, as kBack does in the one-sided curves.
constexpr float kBackInOut = kBack * 1.525f;
constexpr const char* kNames[] = {FD_EASE_NAMES};
// Checks the count, not the order: swapped names would still compile and give content the wrong
// curve.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kEaseCount, "every ease needs a name");

// Four parabolas of equal steepness, each shifted to its own lowest point. The first reaches 1 at
// t = 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1. For t = 0.5 the
// second applies: 7.5625 * (-0.04545)^2 + 0.75 = 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In, out and in-out forms of t^p.
float inPow(float t, float p) { return std::pow(t, p); }
float outPow(float t, float p) { return 1 - std::pow(1 - t, p); }
// The factor 2^(p-1) makes the halves meet: with p = 3 and t = 0.5 both formulas give 0.5.
float inOutPow(float t, float p) {
    return t < 0.5f ? std::pow(2.0f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}
}  // namespace

float evaluate(Ease ease, float t) {
    // Also keeps the square roots of the circular curves from going negative.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return inPow(t, 2);
        case Ease::OutQuad: return outPow(t, 2);
        case Ease::InOutQuad: return inOutPow(t, 2);
        case Ease::InCubic: return inPow(t, 3);
        case Ease::OutCubic: return outPow(t, 3);
        case Ease::InOutCubic: return inOutPow(t, 3);
        case Ease::InQuart: return inPow(t, 4);
        case Ease::OutQuart: return outPow(t, 4);
        case Ease::InOutQuart: return inOutPow(t, 4);
        case Ease::InQuint: return inPow(t, 5);
        case Ease::OutQuint: return outPow(t, 5);
        case Ease::InOutQuint: return inOutPow(t, 5);
        // The power alone would give 2^-10 at t = 0, so the exponential curves answer their end
        // points directly.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
            {
                float u = 2 * t - 2;
                return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
            }
        // The end points are returned as they are, since the formula would leave about -0.0005 at
        // t = 0.
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            if (t <= 0 || t >= 1) return t;
            // The phase makes s equal -1 at t = 0.5, where both halves then give 0.5.
            float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2 : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
        }
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        // Each half is a whole bounce at double rate and half height: t = 0.25 gives (1 -
        // outBounce(0.5)) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

const char* easeName(Ease ease) {
    // A value outside the enum is named "Linear", matching the fallback of evaluate.
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

// Exact, case-sensitive comparison: "outquad" is not found.
bool easeFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace engine
