/*
 * Checks that the hole of a SoftMask follows the rectangle of its source object on screen, in
 * local space and in the draw list, and that a hit inside the hole passes to what lies below. The
 * tests build a Tutorial, a canvas with a full-screen mask layer and a target beside it, then
 * change the target and read the mask again. They read it without running a frame, apart from the
 * draw list test, which runs one before it builds the list.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;

namespace {

void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-2f);
    EXPECT_NEAR(r.y, want.y, 1e-2f);
    EXPECT_NEAR(r.width, want.width, 1e-2f);
    EXPECT_NEAR(r.height, want.height, 1e-2f);
}

// A full-screen dark layer with a 200x100 target centred at (300, 1500) on a 1080x1920 reference.
struct Tutorial {
    TestWorld t;
    Canvas* canvas;
    SoftMask* mask;
    RectTransform* target;
    explicit Tutorial(Vec2 screen = {1080, 1920}) {
        uitest::setScreen(t, screen);
        canvas = uitest::makeCanvas(t);
        canvas->matchWidthOrHeight = 1;
        GameObject* layer = t.make("Mask", canvas->gameObject());
        RectTransform::of(*layer).stretchToParent();
        mask = layer->addComponent<SoftMask>();
        // The pivot is left at its default centre, so the target covers x 200 to 400 and y 1450 to
        // 1550.
        target = &uitest::element(t, canvas->gameObject(), "Target", {0, 0}, {0, 0}, {300, 1500}, {200, 100});
        mask->setSource(target->gameObject());
    }
};

}  // namespace

TEST(SoftMask, HoleSitsOnTheSourceOnTwoScreenSizes) {
    {
        Tutorial s;
        ASSERT_TRUE(s.mask->hasHole());
        expectRect(s.mask->holeScreenRect(), {200, 1450, 200, 100});
        // Local space starts at the layer's centre, (540, 960) on this screen, which puts the
        // hole's corner at (-340, 490).
        expectRect(s.mask->holeLocalRect(), {200 - 540, 1450 - 960, 200, 100});
    }
    {
        Tutorial s({540, 960});  // half the reference: everything at half size
        expectRect(s.mask->holeScreenRect(), {100, 725, 100, 50});
    }
    {
        Tutorial s;  // a target that moves (a tween, a layout) takes the hole with it
        s.target->setAnchoredPosition({500, 500});
        s.target->transform().setLocalScale({2, 2, 1});
        // Scaling works about the centred pivot: 200x100 becomes 400x200 around (500, 500), so the
        // corner is at 500 - 200 = 300 and 500 - 100 = 400.
        expectRect(s.mask->holeScreenRect(), {300, 400, 400, 200});
    }
}

TEST(SoftMask, NoSourceInactiveOrEmptySourceMeansNoHole) {
    Tutorial s;
    s.target->gameObject()->setActive(false);
    EXPECT_FALSE(s.mask->hasHole());
    // Active again first, so that the next check depends on the empty size alone.
    s.target->gameObject()->setActive(true);
    s.target->setSizeDelta({0, 0});
    EXPECT_FALSE(s.mask->hasHole());
    s.mask->setSource(nullptr);
    EXPECT_FALSE(s.mask->hasHole());
    EXPECT_EQ(s.mask->holeScreenRect(), Rect());
}

TEST(SoftMask, TapsInsideTheHoleReachWhatIsBelow) {
    Tutorial s;
    // A button under the layer, where the hole is, and one elsewhere.
    GameObject* root = s.canvas->gameObject();
    Image* under = uitest::box(s.t, root, "Under", {0, 0}, {1080, 1920});
    // It was created last and would otherwise lie above the mask layer and take both hits.
    under->gameObject()->setAsFirstSibling();
    auto& es = EventSystem::current();
    EXPECT_EQ(es.raycast({300, 1500}), under->gameObject());
    EXPECT_EQ(es.raycast({300, 1000}), s.mask->gameObject());
}

TEST(SoftMask, DrawListCarriesTheHole) {
    Tutorial s;
    s.mask->softness = 8;
    s.t.frames(1);
    UiDrawList list;
    list.build();
    const UiDrawItem* item = nullptr;
    for (auto& i : list.items())
        if (i.kind == UiDrawItem::Kind::SoftMask) item = &i;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->hasHole);
    expectRect(item->holeScreen, {200, 1450, 200, 100});
    EXPECT_EQ(Vec2(item->holeCorners[0]), Vec2(200, 1450));
    EXPECT_EQ(Vec2(item->holeCorners[2]), Vec2(400, 1550));
    EXPECT_FLOAT_EQ(item->softnessPixels, 8);
    EXPECT_EQ(item->vertexCount, 6u);
    EXPECT_FLOAT_EQ(item->color.a, 0.7f);
}
