/*
 * Checks which camera counts as the main one, how points map between world, viewport and screen,
 * and which layers a camera draws. Each test builds its cameras in a fresh TestWorld through one
 * helper. Screen points are in pixels with y growing upward, and their z is the distance in front
 * of the camera, which is what lets a screen point be turned back into a world point.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
Camera* makeCamera(TestWorld& t, const std::string& name, const std::string& tag, Vec3 pos, Vec3 euler = {0, 0, 0}) {
    GameObject* g = t.make(name);
    g->tag = tag;
    g->transform().setPosition(pos);
    g->transform().setEulerAngles(euler);
    return g->addComponent<Camera>();
}
}  // namespace

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    TestWorld t;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* marker = makeCamera(t, "StartCam", "Untagged", {0, 0, 0});
    Camera* first = makeCamera(t, "Main", "MainCamera", {0, 0, 0});
    Camera* second = makeCamera(t, "Other", "MainCamera", {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The camera itself stays enabled here; an inactive object is enough to rule it out.
    second->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);  // the marker is never the main camera
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    t.world.destroy(first->gameObject());
    t.frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive and the first was destroyed, so only the marker
    // is left in the list.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{marker});
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    TestWorld t;
    t.world.input.screenSize = {1080, 1920};
    Camera* cam = makeCamera(t, "Main", "MainCamera", {1, 5, -10}, {20, 30, 0});
    cam->fieldOfView = 50;
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);
    Vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 6, 20}, {1, 5, 50}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vec3 p : points) {
            Vec3 s = cam->worldToScreenPoint(p);
            Vec3 back = cam->screenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f) << "ortho " << ortho << " point " << p.x << "," << p.y << "," << p.z;
        }
    }
    // The loop ends with the orthographic view on, and the checks below need perspective.
    cam->orthographic = false;
    // The point straight ahead lands in the middle of the screen, z = its distance.
    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 7.0f;
    Vec3 s = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 540, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-2f);
    EXPECT_NEAR(s.z, 7, 1e-4f);
    // Right of the camera is right on the screen, up is up.
    Vec3 right = cam->worldToScreenPoint(ahead + cam->transform().right());
    Vec3 up = cam->worldToScreenPoint(ahead + cam->transform().up());
    EXPECT_GT(right.x, s.x);
    EXPECT_GT(up.y, s.y);
    // The top edge of the view is half the field of view above the axis.
    Vec3 top = cam->screenToWorldPoint({540, 1920, 1});
    Vec3 dir = glm::normalize(top - cam->transform().position());
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(dir, cam->transform().forward()))), 25, 1e-2f);
}

TEST(Camera, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    TestWorld t;
    Camera* cam = makeCamera(t, "Main", "MainCamera", {0, 10, -10}, {45, 0, 0});
    Vec3 target(2, 0, 1);
    Vec3 s = cam->worldToScreenPoint(target);
    Ray r = cam->screenPointToRay({s.x, s.y});
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
    EXPECT_NEAR(cam->worldToScreenPoint(r.origin).z, cam->nearClipPlane, 1e-4f);
    // The direction has unit length, so this dot product is the distance along the ray at which it
    // comes closest to the target.
    float along = glm::dot(target - r.origin, r.direction);
    EXPECT_NEAR(glm::distance(r.getPoint(along), target), 0, 1e-3f);
    // Viewport and screen agree.
    Vec3 v = cam->worldToViewportPoint(target);
    // Viewport coordinates run from 0 to 1 across the view. This test sets no screen size, so the
    // factors 1080 and 1920 must match the size TestWorld starts with.
    EXPECT_NEAR(v.x * 1080, s.x, 1e-2f);
    EXPECT_NEAR(v.y * 1920, s.y, 1e-2f);
}

TEST(Camera, CullingMaskSelectsLayers) {
    TestWorld t;
    Camera* cam = makeCamera(t, "Main", "MainCamera", {0, 0, 0});
    EXPECT_TRUE(cam->drawsLayer(0));
    EXPECT_TRUE(cam->drawsLayer(31));
    // Each bit stands for one layer: with bits 3 and 8 set, layer 8 is drawn and layer 0 is not.
    cam->cullingMask = (1 << 3) | (1 << 8);
    EXPECT_TRUE(cam->drawsLayer(8));
    EXPECT_FALSE(cam->drawsLayer(0));
    Camera* marker = makeCamera(t, "WinCam", "Untagged", {4, 5, 6}, {10, 20, 0});
    marker->fieldOfView = 35;
    marker->cullingMask = 1 << 5;
    // Copying takes over the marker's position, field of view and culling mask, so the mask set
    // above is replaced, not combined.
    cam->copyViewpoint(*marker);
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(4, 5, 6)), 0, 1e-5f);
    EXPECT_EQ(cam->fieldOfView, 35);
    EXPECT_EQ(cam->cullingMask, 1 << 5);
}
