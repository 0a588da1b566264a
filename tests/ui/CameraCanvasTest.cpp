#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;

namespace {

// A camera at (0, 0, -10) looking along +Z with a 60 degree field of view.
GameObject* camera(TestWorld& t) {
    GameObject* cam = t.make("Main Camera");
    cam->transform().setPosition({0, 0, -10});
    return cam;
}

}  // namespace

TEST(CameraCanvas, FillsTheCamerasViewAtItsPlaneDistance) {
    TestWorld t;
    GameObject* cam = camera(t);
    Canvas* c = uitest::makeCanvas(t);
    c->renderMode = Canvas::RenderMode::Camera;
    c->worldCamera = cam;
    c->planeDistance = 10;
    auto& rt = RectTransform::of(*c->gameObject());
    rt.sync();
    EXPECT_NEAR(c->gameObject()->transform().position().z, 0, 1e-4f);
    // 1920 canvas units span the visible height 2 * 10 * tan(30 degrees).
    float h = 20 * std::tan(30 * math::kDeg2Rad);
    auto corners = rt.worldCorners();
    EXPECT_NEAR(corners[1].y - corners[0].y, h, 1e-3f);
    EXPECT_NEAR(corners[2].x - corners[1].x, h * 1080 / 1920, 1e-3f);
    // Screen corners of the canvas are the screen's corners.
    CameraLens lens = CameraLens::of(*cam);
    Vec3 s = lens.worldToScreen(corners[2]);
    EXPECT_NEAR(s.x, 1080, 1e-2f);
    EXPECT_NEAR(s.y, 1920, 1e-2f);

    // An element's screen point maps back into its rectangle through the camera.
    auto& e = uitest::element(t, c->gameObject(), "E", {0, 0}, {0, 0}, {200, 300}, {100, 100}, {0, 0});
    Vec2 local;
    ASSERT_TRUE(e.screenPointToLocal({250, 320}, local));
    EXPECT_NEAR(local.x, 50, 1e-2f);
    EXPECT_NEAR(local.y, 20, 1e-2f);
    e.gameObject()->addComponent<Image>();
    EXPECT_EQ(EventSystem::current().raycast({250, 320}), e.gameObject());
    EXPECT_EQ(EventSystem::current().raycast({350, 320}), nullptr);
    // Without its camera the canvas is an overlay again.
    c->worldCamera = nullptr;
    EXPECT_EQ(c->effectiveRenderMode(), Canvas::RenderMode::Overlay);
    rt.sync();
    EXPECT_NEAR(Vec2(e.worldCorners()[0]).x, 200, 1e-3f);
}

TEST(CameraCanvas, LensProviderSuppliesTheFieldOfView) {
    TestWorld t;
    GameObject* cam = camera(t);
    CameraLens::setProvider([](const GameObject& g, CameraLens& out) {
        out.position = g.transform().position();
        out.rotation = g.transform().rotation();
        out.fieldOfView = 90;
        return true;
    });
    Canvas* c = uitest::makeCanvas(t);
    c->renderMode = Canvas::RenderMode::Camera;
    c->worldCamera = cam;
    c->planeDistance = 5;
    auto corners = RectTransform::of(*c->gameObject()).worldCorners();
    CameraLens::setProvider(nullptr);
    EXPECT_NEAR(corners[1].y - corners[0].y, 10, 1e-3f);  // 2 * 5 * tan(45 degrees)
}

TEST(WorldCanvas, IsPlacedByItsTransformAndHitThroughItsCamera) {
    TestWorld t;
    GameObject* cam = camera(t);
    Canvas* c = uitest::makeCanvas(t);
    c->renderMode = Canvas::RenderMode::World;
    c->gameObject()->transform().setPosition({1, 2, 0});
    c->gameObject()->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto& rt = RectTransform::of(*c->gameObject());
    rt.setSizeDelta({200, 100});
    c->gameObject()->addComponent<Image>();
    EXPECT_EQ(c->gameObject()->transform().position(), Vec3(1, 2, 0));
    auto corners = rt.worldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-4f);
    EXPECT_NEAR(corners[2].y, 2.5f, 1e-4f);
    // Without a camera nothing is hit; with one, its centre is.
    Vec2 centre = Vec2(CameraLens::of(*cam).worldToScreen({1, 2, 0}));
    EXPECT_EQ(EventSystem::current().raycast(centre), nullptr);
    c->worldCamera = cam;
    EXPECT_EQ(EventSystem::current().raycast(centre), c->gameObject());
}
