#pragma once
// What the UI needs to know of a camera to map between screen pixels and the world: where it is,
// where it looks (+Z forward) and how wide it sees. The UI keeps cameras as scene objects; the
// render module tells the UI how to read a camera's lens from one (setProvider). Without a
// provider a camera object is read from its transform with a 60 degree vertical field of view.
#include <functional>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class GameObject;

struct CameraLens {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the visible height in world units
    Vec2 screenSize{1080, 1920};

    using Provider = std::function<bool(const GameObject& camera, CameraLens& out)>;
    static void setProvider(Provider provider);
    // The lens of a camera object on the current screen.
    static CameraLens of(const GameObject& camera);

    float aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }
    Vec3 forward() const { return rotation * Vec3(0, 0, 1); }
    // Screen pixels (origin bottom-left) of a world point; z is the distance along the view axis.
    Vec3 worldToScreen(const Vec3& world) const;
    Ray screenPointToRay(Vec2 screen) const;
    // World units covered by the screen's height at `distance` in front of the camera.
    float visibleHeightAt(float distance) const;
};

// Where a ray meets the plane through `point` with normal `normal`; false when it runs parallel
// or the plane lies behind the ray's origin.
bool intersectPlane(const Ray& ray, const Vec3& point, const Vec3& normal, Vec3& hit);

}  // namespace engine
