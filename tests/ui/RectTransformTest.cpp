#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using uitest::element;

namespace {

void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}

// Lower-left and upper-right world corners as a rectangle (overlay world units are screen pixels).
Rect screenRect(const RectTransform& rt) {
    auto c = rt.worldCorners();
    return Rect::fromMinMax(Vec2(c[0]), Vec2(c[2]));
}

}  // namespace

TEST(Canvas, OverlayCoversTheScreenAtTheReferenceScale) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    auto& rt = RectTransform::of(*canvas->gameObject());
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    expectRect(rt.rect(), {-540, -960, 1080, 1920});
    expectRect(screenRect(rt), {0, 0, 1080, 1920});
}

TEST(Canvas, ScaleFactorFollowsWidthOrHeight) {
    struct Case { Vec2 screen; float match; float want; };
    const Case cases[] = {
        {{540, 960}, 0, 0.5f},
        {{2160, 3840}, 1, 2.0f},
        {{1080, 3840}, 0, 1.0f},   // matching width: a taller screen keeps the scale
        {{1080, 3840}, 1, 2.0f},   // matching height: it doubles
        {{1080, 3840}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        TestWorld t;
        uitest::setScreen(t, c.screen);
        Canvas* canvas = uitest::makeCanvas(t);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.want, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(RectTransform, AnchorsFollowTheScreenOnTwoSizes) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    GameObject* root = canvas->gameObject();
    // A top bar stretched across the width, 200 high, 20 below the top edge.
    auto& bar = element(t, root, "Bar", {0, 1}, {1, 1}, {0, -20}, {0, 200}, {0.5f, 1});
    // A button anchored to the lower-right corner, 40 in from both edges.
    auto& corner = element(t, root, "Corner", {1, 0}, {1, 0}, {-40, 40}, {100, 100}, {1, 0});
    // A panel with 50 of margin on every side.
    auto& panel = element(t, root, "Panel", {0, 0}, {1, 1}, {0, 0}, {-100, -100});
    auto& child = element(t, panel.gameObject(), "Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20});

    expectRect(screenRect(bar), {0, 1700, 1080, 200});
    expectRect(screenRect(corner), {940, 40, 100, 100});
    expectRect(screenRect(panel), {50, 50, 980, 1820});
    expectRect(screenRect(child), {540, 950, 20, 20});

    // A wider, shorter screen with the canvas matching height: scale 0.5, canvas 2160 x 1920 units.
    uitest::setScreen(t, {1080, 960});
    canvas->matchWidthOrHeight = 1;
    t.frames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    expectRect(RectTransform::of(*root).rect(), {-1080, -960, 2160, 1920});
    expectRect(screenRect(bar), {0, 850, 1080, 100});
    expectRect(screenRect(corner), {1010, 20, 50, 50});
    EXPECT_NEAR(corner.rect().width, 100, 1e-3f);  // its own units do not change
    expectRect(screenRect(panel), {25, 25, 1030, 910});
    expectRect(screenRect(child), {540, 475, 10, 10});
    EXPECT_EQ(bar.anchoredPosition(), Vec2(0, -20));
}

TEST(RectTransform, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    auto& rt = element(t, canvas->gameObject(), "E", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0});
    rt.setOffsetMin({10, 20});
    rt.setOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vec2(-30, -40));
    EXPECT_EQ(rt.sizeDelta(), Vec2(-40, -60));
    // 540 x 960 between the anchors, less the offsets.
    expectRect(screenRect(rt), {270 + 10, 480 + 20, 540 - 40, 960 - 60});
    rt.setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt.rect().width, 100, 1e-3f);
}

TEST(RectTransform, AdoptsMovesOfItsTransform) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    auto& rt = element(t, canvas->gameObject(), "E", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    // Local space of the canvas has its origin at the centre of the screen.
    EXPECT_EQ(Vec2(rt.transform().localPosition()), Vec2(-440, -860));
    rt.transform().setLocalPosition({-400, -800, 0});
    EXPECT_EQ(rt.anchoredPosition(), Vec2(140, 160));
    // Moving under another parent while keeping the world place keeps the screen rectangle.
    auto& other = element(t, canvas->gameObject(), "Other", {1, 1}, {1, 1}, {-100, -100}, {200, 200});
    Rect before = screenRect(rt);
    rt.gameObject()->setParent(other.gameObject(), true);
    expectRect(screenRect(rt), before);
    EXPECT_EQ(rt.anchoredPosition(), Vec2(140 - 980 + 100, 160 - 1820 + 100));  // relative to the new parent's lower-left anchor
}

TEST(RectTransform, ScreenPointToLocalAndCentreInAnotherSpace) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    auto& a = element(t, canvas->gameObject(), "A", {0, 0}, {0, 0}, {100, 200}, {100, 100}, {0, 0});
    auto& b = element(t, canvas->gameObject(), "B", {0, 0}, {0, 0}, {500, 500}, {200, 200});
    Vec2 local;
    ASSERT_TRUE(RectTransform::screenPointToLocalPointInRectangle(a, {150, 260}, nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 60, 1e-3f);
    // A scaled, rotated element still maps the point into its own units.
    b.transform().setLocalScale({2, 2, 1});
    b.transform().setLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(b.screenPointToLocal({500, 520}, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    Vec2 c = RectTransform::centerInSpaceOf(a, b);
    EXPECT_NEAR(c.x, (250 - 500) / 2.0f, 1e-3f);
    EXPECT_NEAR(c.y, (500 - 150) / 2.0f, 1e-3f);
}
