/*
 * Registers enabled cameras with the world's RenderSystem, finds them there again, and converts
 * points between world, viewport and screen. The way to the screen runs through viewMatrix() and
 * projectionMatrix(), then pixelRect(). The way back works from the lens fields by trigonometry
 * instead of inverting the matrices, so a change to the projection has to be made in both places.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/LayerMask.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"

namespace engine {

FD_COMPONENT(Camera);

void Camera::visit(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("cullingMask", cullingMask);
    f("backgroundColor", backgroundColor);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    f("rect", rect);
    f("depth", depth);
}

void Camera::OnEnable() { World::current().system<RenderSystem>().addCamera(*this); }
void Camera::OnDisable() { World::current().system<RenderSystem>().removeCamera(*this); }

Camera* Camera::main() {
    if (!World::exists()) return nullptr;
    auto* rs = World::current().findSystem<RenderSystem>();
    if (!rs) return nullptr;
    // List order decides when several cameras carry the tag.
    for (Camera* c : rs->cameras())
        if (c && !c->destroyPending() && !c->gameObject()->destroyPending() && c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!World::exists()) return out;
    if (auto* rs = World::current().findSystem<RenderSystem>())
        for (Camera* c : rs->cameras())
            if (c && !c->destroyPending()) out.push_back(c);
    return out;
}

bool Camera::drawsLayer(int layer) const { return LayerMask::contains(cullingMask, layer); }

Vec4 Camera::pixelRect() const {
    // Without a world a 1080 by 1920 portrait screen stands in, so a full rect then has an aspect
    // of 0.5625.
    Vec2 s = World::exists() ? World::current().input.screenSize : Vec2(1080, 1920);
    return {rect.x * s.x, rect.y * s.y, rect.z * s.x, rect.w * s.y};
}

float Camera::aspect() const {
    Vec4 r = pixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so scaling it does not distort the view.
    Mat4 m = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(m);
}

Mat4 Camera::projectionMatrix() const {
    float a = aspect();
    // The near plane stays above zero and the far plane beyond it, or the matrix would divide by
    // zero: near 5 with far 2 becomes 5 and 5.001.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    // In perspective, w is the distance along the forward axis: zero level with the camera,
    // negative behind it. Points behind come out mirrored in x and y, so callers need the sign of
    // the returned z to tell them apart.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    float x = v.x * 2 - 1, y = v.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {x * orthographicSize * aspect(), y * orthographicSize, v.z};
    } else {
        // At distance z the view reaches z * tanHalf above its centre: with 60 degrees and z = 10,
        // the top edge (v.y = 1) lies about 5.77 up.
        float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {x * v.z * tanHalf * aspect(), y * v.z * tanHalf, v.z};
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    Vec4 r = pixelRect();
    return {r.z > 0 ? (s.x - r.x) / r.z : 0, r.w > 0 ? (s.y - r.y) / r.w : 0, s.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vec2 v) const {
    Vec3 nearPoint = viewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform().forward());
    // The same viewport point one unit deeper gives the direction, since the perspective view
    // widens in proportion to depth.
    Vec3 farPoint = viewportToWorldPoint({v.x, v.y, nearClipPlane + 1});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::screenPointToRay(Vec2 s) const {
    Vec3 v = screenToViewportPoint({s.x, s.y, 0});
    return viewportPointToRay({v.x, v.y});
}

void Camera::copyViewpoint(const Camera& other) {
    transform().setPosition(other.transform().position());
    transform().setRotation(other.transform().rotation());
    // The clip planes, the orthographic settings and the rect stay this camera's own.
    fieldOfView = other.fieldOfView;
    cullingMask = other.cullingMask;
}

}  // namespace engine
