#pragma once
// A value picked anew for each particle between two bounds; in content a number or [min, max].
#include "engine/content/Fields.h"

namespace engine {

struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    // `u` in 0..1.
    float at(float u) const { return min + (max - min) * u; }
    bool operator==(const FloatRange&) const = default;
};

template <> struct FieldTraits<FloatRange> {
    static void read(const Json& j, FloatRange& r, Fields& f, const char* name) {
        if (j.is_number()) {
            r = FloatRange(j.get<float>());
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            r = FloatRange(j[0].get<float>(), j[1].get<float>());
        } else {
            f.context().fail(name, "expected a number or [min, max], got " + Fields::describe(j));
        }
    }
    static void copy(FloatRange& dst, const FloatRange& src, const Remap&) { dst = src; }
};

}  // namespace engine
