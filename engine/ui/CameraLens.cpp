/*
 * Converts between screen pixels and world space with a lens read from a camera object at the
 * moment of asking. A lens is a plain snapshot, so it does not follow the camera afterwards.
 * Projection and ray casting share the same half-height and aspect arithmetic, so one undoes the
 * other.
 */
#include "engine/ui/CameraLens.h"

#include "engine/scene/GameObject.h"
#include "engine/time/World.h"

namespace engine {

namespace {
CameraLens::Provider& provider() {
    static CameraLens::Provider p;
    return p;
}
}  // namespace

void CameraLens::setProvider(Provider p) { provider() = std::move(p); }

CameraLens CameraLens::of(const GameObject& camera) {
    CameraLens lens;
    if (World::exists()) lens.screenSize = World::current().input.screenSize;
    // A provider that returns false may already have written to the lens; only position and
    // rotation are replaced below.
    if (provider() && provider()(camera, lens)) return lens;
    lens.position = camera.transform().position();
    lens.rotation = camera.transform().rotation();
    return lens;
}

float CameraLens::visibleHeightAt(float distance) const {
    if (orthographic) return orthographicSize * 2;
    // At 60 degrees and distance 10 this is 2 * 10 * tan(30°), about 11.55 units.
    return 2.0f * distance * std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
}

Vec3 CameraLens::worldToScreen(const Vec3& world) const {
    Vec3 v = glm::inverse(rotation) * (world - position);
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    float halfW = halfH * aspect();
    // A point at zero depth cannot be divided and lands at the screen centre. Behind a perspective
    // camera x and y come out mirrored, so callers must check z.
    Vec2 ndc = orthographic ? Vec2(v.x / halfW, v.y / halfH)
                            : (v.z != 0 ? Vec2(v.x / (v.z * halfW), v.y / (v.z * halfH)) : Vec2(0));
    return {(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y, v.z};
}

Ray CameraLens::screenPointToRay(Vec2 screen) const {
    Vec2 ndc{screenSize.x > 0 ? screen.x / screenSize.x * 2 - 1 : 0, screenSize.y > 0 ? screen.y / screenSize.y * 2 - 1 : 0};
    Ray r;
    if (orthographic) {
        Vec3 offset{ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, 0};
        r.origin = position + rotation * offset;
        r.direction = forward();
        return r;
    }
    float halfH = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    r.origin = position;
    // The direction is normalized, so distance along the ray exceeds view depth away from the
    // screen centre.
    r.direction = glm::normalize(rotation * Vec3(ndc.x * halfH * aspect(), ndc.y * halfH, 1));
    return r;
}

bool intersectPlane(const Ray& ray, const Vec3& point, const Vec3& normal, Vec3& hit) {
    float denom = glm::dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-8f) return false;
    float t = glm::dot(point - ray.origin, normal) / denom;
    if (t < 0) return false;
    hit = ray.origin + ray.direction * t;
    return true;
}

}  // namespace engine
