#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;

// Fitting a panel into the safe area: top offset -(H - yMax) / s, bottom offset yMin / s.
TEST(Screen, SafeAreaFitsAPanelThroughOffsets) {
    TestWorld t;
    EXPECT_EQ(Screen::size(), Vec2(1080, 1920));
    t.world.input.screenSize = {1080, 2340};
    t.world.input.safeArea = {0, 60, 1080, 2340 - 60 - 120};  // a notch of 120 at the top, 60 at the bottom
    t.world.input.dpi = 480;
    EXPECT_EQ(Screen::safeArea(), Rect(0, 60, 1080, 2160));
    EXPECT_FLOAT_EQ(Screen::dpi(), 480);
    Canvas* c = uitest::makeCanvas(t);
    auto& panel = uitest::element(t, c->gameObject(), "Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    float s = c->scaleFactor();
    Rect safe = Screen::safeArea();
    panel.setOffsetMax({panel.offsetMax().x, -(Screen::height() - safe.yMax()) / s});
    panel.setOffsetMin({panel.offsetMin().x, safe.yMin() / s});
    auto corners = panel.worldCorners();
    EXPECT_NEAR(corners[0].y, 60, 1e-3f);
    EXPECT_NEAR(corners[1].y, 2340 - 120, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1080, 1e-3f);
}
