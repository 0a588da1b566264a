#pragma once
// A curve of keyframes (time, value, in and out tangents) evaluated with cubic Hermite segments.
// Used for custom easing and for values animated over time.
//
// In content a curve is a list of keys, each [time, value], [time, value, inTangent, outTangent]
// or {"time": t, "value": v, "in": a, "out": b}; or {"keys": [...], "wrap": "Clamp"|"Loop"|"PingPong"}.
// A key given without tangents gets the slope of a smooth curve through its neighbours.
#include <vector>

#include "engine/content/Fields.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    enum class Wrap { Clamp, Loop, PingPong };  // what happens outside the keys' time range

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, Wrap wrap = Wrap::Clamp);

    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: a smooth start and stop.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float value);

    // Keeps the keys sorted by time.
    void addKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    Wrap wrap() const { return wrap_; }
    void setWrap(Wrap w) { wrap_ = w; }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    // Value at `time`; an empty curve answers 0.
    float evaluate(float time) const;
    // Value at share `t` (0..1) of the keys' time range: how a curve serves as an easing.
    float evaluateNormalized(float t) const;

    // Fills missing tangents from the neighbours' slopes (keys flagged in `automatic`).
    void smoothTangents(const std::vector<bool>& automatic);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
    Wrap wrap_ = Wrap::Clamp;
};

template <> struct FieldTraits<AnimationCurve> {
    static void read(const Json& j, AnimationCurve& curve, Fields& f, const char* name);
    static void copy(AnimationCurve& dst, const AnimationCurve& src, const Remap&) { dst = src; }
};

}  // namespace engine
