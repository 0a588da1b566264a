/*
 * Stores keys sorted by time and answers the value at any moment by blending the two keys around
 * it. The constructor, addKey and the content reader each keep that order, and evaluate's binary
 * search depends on it. evaluate first folds the time into the keys' range as the wrap mode asks.
 * Reading content collects each key with a flag for missing tangents, builds the curve from the
 * sorted keys, then has smoothTangents fill in the flagged slopes.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Wrap wrap) : keys_(std::move(keys)), wrap_(wrap) {
    // Stable, so keys sharing a time stay in the order given. Such a pair makes a jump: the later
    // one starts the segment that follows.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero. With slope 0, evaluate answers v0 up to and including t0,
    // and v1 after it.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

void AnimationCurve::addKey(const Keyframe& key) {
    // Inserts after keys of the same time, which matches the order the constructor's stable sort
    // gives.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_.front().value;
    float start = keys_.front().time, end = keys_.back().time, span = end - start;
    if (span > 0 && (time < start || time > end) && wrap_ != Wrap::Clamp) {
        // PingPong repeats every two spans, there and back. For keys from 0 to 2, time 3 leaves 3
        // and folds to 4 - 3 = 1; Loop also turns 3 into 1, but as the remainder of 3 / 2.
        float x = std::fmod(time - start, wrap_ == Wrap::PingPong ? 2 * span : span);
        // fmod keeps the sign of its first argument, so times before the start need one more
        // period: Loop over 0 to 2 turns -0.5 into 1.5.
        if (x < 0) x += wrap_ == Wrap::PingPong ? 2 * span : span;
        if (wrap_ == Wrap::PingPong && x > span) x = 2 * span - x;
        time = start + x;
    }
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;
    // The two returns above leave only times strictly inside the range, so hi is neither the first
    // key nor the end, and hi - 1 exists.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float h = b.time - a.time;
    if (h <= 0) return b.value;
    // Cubic Hermite between the two keys; tangents are slopes per unit of time.
    float s = (time - a.time) / h, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Has to come before the sum: exactly on key a the weight h10 is 0, and 0 times infinity is
    // not a number.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
    // Tangents are scaled by h because s runs 0 to 1 over the segment. Halfway between flat keys
    // of 0 and 10, h00 and h01 are both 0.5, which gives 5.
    return h00 * a.value + h10 * h * a.outTangent + h01 * b.value + h11 * h * b.inTangent;
}

float AnimationCurve::evaluateNormalized(float t) const {
    // Without keys the share passes through unchanged, a linear easing, whereas evaluate would
    // answer 0.
    if (keys_.empty()) return t;
    return evaluate(startTime() + t * (endTime() - startTime()));
}

// The flags are matched by index to the sorted keys; keys beyond the end of a shorter list keep
// their tangents.
void AnimationCurve::smoothTangents(const std::vector<bool>& automatic) {
    size_t n = keys_.size();
    for (size_t i = 0; i < n && i < automatic.size(); ++i) {
        if (!automatic[i]) continue;
        float slope = 0;
        if (n >= 2) {
            // An end key stands in for its missing neighbour. Keys (0, 0), (1, 2), (3, 3) get
            // slopes 2, 1 and 0.5.
            size_t lo = i == 0 ? 0 : i - 1, hi = i + 1 < n ? i + 1 : n - 1;
            float dt = keys_[hi].time - keys_[lo].time;
            slope = dt > 0 ? (keys_[hi].value - keys_[lo].value) / dt : 0;
        }
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

void FieldTraits<AnimationCurve>::read(const Json& j, AnimationCurve& curve, Fields& f, const char* name) {
    ReadContext& ctx = f.context();
    const Json* list = &j;
    AnimationCurve::Wrap wrap = AnimationCurve::Wrap::Clamp;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) ctx.fail(name, "expected {\"keys\": [...]}, got " + Fields::describe(j));
        list = &*it;
        if (auto w = j.find("wrap"); w != j.end()) {
            std::string s = w->is_string() ? w->get<std::string>() : "";
            if (s == "Clamp") wrap = AnimationCurve::Wrap::Clamp;
            else if (s == "Loop") wrap = AnimationCurve::Wrap::Loop;
            else if (s == "PingPong") wrap = AnimationCurve::Wrap::PingPong;
            else ctx.fail(name, "expected wrap Clamp, Loop or PingPong, got " + Fields::describe(*w));
        }
    }
    if (!list->is_array()) ctx.fail(name, "expected a list of keys, got " + Fields::describe(*list));
    std::vector<std::pair<Keyframe, bool>> keys;
    for (const Json& k : *list) {
        Keyframe key;
        bool automatic = true;
        auto number = [&](const Json& v) {
            if (!v.is_number()) ctx.fail(name, "expected numbers in a key, got " + Fields::describe(v));
            return v.get<float>();
        };
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            key.time = number(k[0]);
            key.value = number(k[1]);
            if (k.size() == 4) {
                key.inTangent = number(k[2]);
                key.outTangent = number(k[3]);
                automatic = false;
            }
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            key.time = number(k["time"]);
            key.value = number(k["value"]);
            // One given tangent is enough to switch smoothing off for the key; the other then
            // stays 0.
            if (k.contains("in") || k.contains("out")) {
                automatic = false;
                if (k.contains("in")) key.inTangent = number(k["in"]);
                if (k.contains("out")) key.outTangent = number(k["out"]);
            }
        } else {
            ctx.fail(name, "expected a key [time, value] or {\"time\", \"value\"}, got " + Fields::describe(k));
        }
        keys.emplace_back(key, automatic);
    }
    // Sorted here while each flag is still paired with its key. The constructor's stable sort then
    // moves nothing, so the flags still line up in smoothTangents.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first.time < b.first.time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> automatic;
    for (auto& [k, a] : keys) {
        sorted.push_back(k);
        automatic.push_back(a);
    }
    curve = AnimationCurve(std::move(sorted), wrap);
    curve.smoothTangents(automatic);
}

}  // namespace engine
