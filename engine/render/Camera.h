#pragma once
// A viewpoint: perspective (or orthographic) projection from its object's position and rotation,
// looking along the object's forward (+Z) axis. The frame is drawn through the main camera (the
// first enabled camera whose object is tagged "MainCamera"); other cameras are viewpoints that
// code reads or copies. Screen points are pixels, origin bottom-left, z = distance along the
// camera's forward axis in world units; viewport points run 0..1 across the camera's rectangle.
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int cullingMask = -1;       // the drawn layers; every layer by default
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    Vec4 rect{0, 0, 1, 1};       // x, y, width, height as fractions of the screen
    int depth = 0;

    void visit(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    static Camera* main();
    static std::vector<Camera*> allCameras();

    bool drawsLayer(int layer) const;
    Vec4 pixelRect() const;  // x, y, width, height in pixels
    float aspect() const;

    Mat4 viewMatrix() const;        // world to camera space (left-handed: +Z forward)
    Mat4 projectionMatrix() const;  // camera space to clip space (OpenGL depth range -1..1)
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    // Ray from the near plane through the point, away from the camera.
    Ray viewportPointToRay(Vec2 viewport) const;
    Ray screenPointToRay(Vec2 screen) const;

    // Copies the viewpoint of another camera: placement, field of view and drawn layers.
    void copyViewpoint(const Camera& other);
};

}  // namespace engine
