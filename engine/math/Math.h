#pragma once
// Vector, rotation and colour types shared by the whole engine.
// World axes: +X right, +Y up, +Z forward. Angles in content and in the API are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static Color lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA"; answers false for anything else.
    static bool fromHex(const char* text, Color& out);
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rotation from Euler angles in degrees, applied Z first, then X, then Y (yaw last).
Quat fromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of fromEuler.
Vec3 toEuler(const Quat& q);
// Smallest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float from, float to);
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
}  // namespace math
}  // namespace engine
