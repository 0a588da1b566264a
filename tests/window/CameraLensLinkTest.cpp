// The UI sees a camera object through its Camera component's lens.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CameraLens.h"
#include "support/TestWorld.h"

TEST(CameraLensLink, TheUiReadsTheCameraComponent) {
    TestWorld t;
    engine::GameObject* g = t.make("Cam");
    g->transform().setPosition({1, 2, 3});
    auto* cam = g->addComponent<engine::Camera>();
    cam->fieldOfView = 35;
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 7;
        engine::CameraLens lens = engine::CameraLens::of(*g);
        EXPECT_FLOAT_EQ(lens.fieldOfView, 35);
        EXPECT_EQ(lens.orthographic, ortho);
        EXPECT_EQ(lens.position, engine::Vec3(1, 2, 3));
        // Where the renderer draws a point, the UI finds it.
        engine::Vec3 p(0.5f, 1.5f, 10);
        EXPECT_NEAR(lens.worldToScreen(p).x, cam->worldToScreenPoint(p).x, 0.5f) << ortho;
        EXPECT_NEAR(lens.worldToScreen(p).y, cam->worldToScreenPoint(p).y, 0.5f) << ortho;
    }
    // An object without a camera keeps the plain reading.
    EXPECT_FLOAT_EQ(engine::CameraLens::of(*t.make("Plain")).fieldOfView, 60);
}
