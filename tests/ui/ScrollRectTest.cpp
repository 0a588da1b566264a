#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using uitest::Finger;

namespace {

// A 400x400 viewport at (100, 100) with a 400x1000 content, top-aligned (pivot at its top).
struct List {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* viewportImage = uitest::box(t, canvas->gameObject(), "Viewport", {100, 100}, {400, 400});
    RectTransform* content;
    ScrollRect* scroll;
    Finger finger{t};
    explicit List(float contentHeight = 1000) {
        GameObject* v = viewportImage->gameObject();
        v->addComponent<RectMask>();
        content = &uitest::element(t, v, "Content", {0, 1}, {1, 1}, {0, 0}, {0, contentHeight}, {0.5f, 1});
        scroll = v->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->inertia = false;
    }
    void drag(Vec2 from, Vec2 to) {
        finger.down(from);
        t.frames(1);
        finger.move(from + (to - from) * 0.5f);
        finger.move(to);
        t.frames(1);
        finger.up(to);
        t.frames(1);
    }
};

}  // namespace

TEST(ScrollRect, DraggingMovesTheContentWithinItsEnds) {
    List l;
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1, 1e-4f);  // showing the top
    l.drag({300, 200}, {300, 450});                                // finger up: content up
    EXPECT_NEAR(l.content->anchoredPosition().y, 250, 1e-3f);
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1 - 250.0f / 600, 1e-4f);
    l.drag({300, 110}, {300, 490});  // past the bottom end: stops there
    EXPECT_NEAR(l.content->anchoredPosition().y, 600, 1e-3f);
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 0, 1e-4f);
    l.drag({300, 490}, {300, 110});
    EXPECT_NEAR(l.content->anchoredPosition().y, 220, 1e-3f);
    l.drag({300, 490}, {300, 110});  // past the top end
    EXPECT_NEAR(l.content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_EQ(l.content->anchoredPosition().x, 0);  // horizontal scrolling is off
}

TEST(ScrollRect, PositionFromCodeIsClamped) {
    List l;
    l.scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(l.content->anchoredPosition().y, 300, 1e-3f);
    l.scroll->setVerticalNormalizedPosition(-1);
    EXPECT_NEAR(l.content->anchoredPosition().y, 600, 1e-3f);
    l.scroll->setNormalizedPosition({0, 2});
    EXPECT_NEAR(l.content->anchoredPosition().y, 0, 1e-3f);
    // Content pushed out of range by code comes back on the next frame.
    l.content->setAnchoredPosition({0, 900});
    l.t.frames(1);
    EXPECT_NEAR(l.content->anchoredPosition().y, 600, 1e-3f);
}

TEST(ScrollRect, ShortContentStaysAtItsPlace) {
    List l(300);
    l.drag({300, 200}, {300, 450});
    EXPECT_NEAR(l.content->anchoredPosition().y, 0, 1e-3f);
}

TEST(ScrollRect, InertiaGlidesAndStopsAtTheEnd) {
    List l;
    l.scroll->inertia = true;
    l.finger.down({300, 200});
    l.t.frames(1);
    for (int i = 1; i <= 4; ++i) {
        l.finger.move({300, 200 + 30.0f * i});
        l.t.frames(1);
    }
    l.finger.up({300, 320});
    l.t.frames(1);
    float released = l.content->anchoredPosition().y;
    EXPECT_GT(l.scroll->velocity().y, 0);
    l.t.frames(10);
    EXPECT_GT(l.content->anchoredPosition().y, released);
    l.t.frames(600);
    EXPECT_LE(l.content->anchoredPosition().y, 600 + 1e-3f);
    EXPECT_EQ(l.scroll->velocity(), Vec2(0));
}

TEST(ScrollRect, ViewportClipsHitsOnItsContent) {
    List l;
    // A row in the content 800 below its top: outside the viewport until scrolled to.
    Image* row = uitest::box(l.t, l.content->gameObject(), "Row", {0, 0}, {400, 100});
    auto& rrt = RectTransform::of(*row->gameObject());
    rrt.setAnchors({0, 1}, {0, 1});
    rrt.setPivot({0, 1});
    rrt.setAnchoredPosition({0, -800});
    auto* button = row->gameObject()->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    auto& es = EventSystem::current();
    // The row sits below the viewport, at screen y -300..-200 relative to the viewport top at 500.
    EXPECT_NE(es.raycast({300, 450}), row->gameObject());
    l.scroll->setVerticalNormalizedPosition(0);  // content up by 600: row at 500-800+600 = 300 top
    l.finger.tap({300, 250});
    EXPECT_EQ(clicks, 1);
    l.scroll->setVerticalNormalizedPosition(1);
    l.finger.tap({300, 250});
    EXPECT_EQ(clicks, 1);
}
