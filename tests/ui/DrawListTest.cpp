/*
 * Builds small canvas scenes and checks the draw items that UiDrawList::build() makes of them:
 * order, hidden graphics, colours, triangles and clip rectangles. Each test runs a world frame
 * after changing the scene and then builds a list, whose items are found by game object name. An
 * item holds a first index and a count into the vertex array of its list, so it is read together
 * with that list.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;

namespace {

std::vector<std::string> names(const UiDrawList& l) {
    std::vector<std::string> out;
    for (auto& i : l.items()) out.push_back(i.graphic->gameObject()->name);
    return out;
}

// The result points into the list, so the list must outlive it. A culled or hidden graphic has no
// item and ends in the exception; with duplicate names the first item wins.
const UiDrawItem& itemOf(const UiDrawList& l, const std::string& name) {
    for (auto& i : l.items())
        if (i.graphic->gameObject()->name == name) return i;
    throw std::runtime_error("no item " + name);
}

// Area covered by an item's triangles (in screen pixels for overlay canvases).
float area(const UiDrawList& l, const UiDrawItem& it) {
    float a = 0;
    // Vertices are not shared between triangles, so each step of three is one triangle. Half the
    // absolute cross product gives its area whatever its winding; overlapping triangles would
    // count twice.
    for (uint32_t i = it.firstVertex; i < it.firstVertex + it.vertexCount; i += 3) {
        Vec3 p = l.vertices()[i].position, q = l.vertices()[i + 1].position, r = l.vertices()[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

}  // namespace

TEST(UiDrawList, FollowsCanvasOrderThenHierarchyAndSkipsWhatIsHidden) {
    TestWorld t;
    Canvas* top = uitest::makeCanvas(t, "Top");
    // Top is made first but must be drawn last, so creation order alone cannot pass this test.
    top->sortingOrder = 2;
    Canvas* bottom = uitest::makeCanvas(t, "Bottom");
    uitest::box(t, top->gameObject(), "T1", {0, 0}, {10, 10});
    Image* b1 = uitest::box(t, bottom->gameObject(), "B1", {0, 0}, {10, 10});
    // A child comes right after its parent and before the parent's next sibling, hence B1,
    // B1child, B2.
    uitest::box(t, b1->gameObject(), "B1child", {0, 0}, {10, 10});
    uitest::box(t, bottom->gameObject(), "B2", {0, 0}, {10, 10});
    // Three different ways to be invisible follow: zero group opacity, zero colour alpha and a
    // disabled component. None may leave an item.
    Image* hidden = uitest::box(t, bottom->gameObject(), "Hidden", {0, 0}, {10, 10});
    hidden->gameObject()->addComponent<CanvasGroup>()->alpha = 0;
    Image* clear = uitest::box(t, bottom->gameObject(), "Clear", {0, 0}, {10, 10});
    clear->color.a = 0;
    Image* off = uitest::box(t, bottom->gameObject(), "Off", {0, 0}, {10, 10});
    off->setEnabled(false);
    t.frames(1);
    UiDrawList l;
    l.build();
    EXPECT_EQ(names(l), std::vector<std::string>({"B1", "B1child", "B2", "T1"}));
}

TEST(UiDrawList, ColoursCarryTintAndGroupOpacity) {
    TestWorld t;
    Canvas* c = uitest::makeCanvas(t);
    GameObject* panel = t.make("Panel", c->gameObject());
    RectTransform::of(*panel).stretchToParent();
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = uitest::box(t, panel, "Img", {0, 0}, {10, 10});
    img->color = {1, 0.5f, 0.25f, 0.8f};
    img->gameObject()->addComponent<CanvasGroup>()->alpha = 0.5f;
    Text* text = uitest::element(t, panel, "Label", {0, 0}, {0, 0}, {0, 0}, {100, 40}).gameObject()->addComponent<Text>();
    text->color = Color(1, 1, 1, 1);
    // The tag's last two digits are alpha: hex 80 is 128 of 255. The tagged part becomes a run of
    // its own.
    text->setText("a<color=#FF000080>b</color>");
    text->tint = {0.5f, 0.5f, 0.5f, 1};
    t.frames(1);
    UiDrawList l;
    l.build();
    const UiDrawItem& i = itemOf(l, "Img");
    // Group opacities multiply down the hierarchy: 0.5 * 0.5 = 0.25, and with the image's own 0.8
    // the result is 0.2.
    EXPECT_FLOAT_EQ(i.color.a, 0.8f * 0.25f);
    // Green stays 0.5 at that opacity: alpha is not multiplied into the colour channels.
    EXPECT_FLOAT_EQ(l.vertices()[i.firstVertex].color.g, 0.5f);
    const UiDrawItem& tx = itemOf(l, "Label");
    const std::vector<Text::Run> runs = tx.tintedRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FLOAT_EQ(runs[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    // The label has just the panel's group above it, so the run's alpha of about 0.502 is halved
    // once, to about 0.251.
    EXPECT_NEAR(runs[1].color.a, 128 / 255.0f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(tx.fontSize, 40);
    EXPECT_EQ(tx.localRect.size(), Vec2(100, 40));
}

TEST(UiDrawList, ImageGeometryForEachType) {
    TestWorld t;
    Canvas* c = uitest::makeCanvas(t);
    Image* img = uitest::box(t, c->gameObject(), "Img", {100, 100}, {200, 100});
    // Runs a frame before building, so that changes made to the image since the last call are laid
    // out first.
    auto build = [&] {
        t.frames(1);
        UiDrawList l;
        l.build();
        return l;
    };
    {
        UiDrawList l = build();
        const UiDrawItem& it = itemOf(l, "Img");
        EXPECT_EQ(it.vertexCount, 6u);
        EXPECT_FLOAT_EQ(area(l, it), 200 * 100);
        EXPECT_EQ(it.screenCorners[0], Vec2(100, 100));
        EXPECT_EQ(it.screenCorners[2], Vec2(300, 200));
        // The lower-left corner takes the sprite's bottom-left pixel: uv (0, 1).
        EXPECT_EQ(l.vertices()[it.firstVertex].uv, Vec2(0, 1));
    }
    img->type = Image::Type::Filled;
    struct Case { Image::FillMethod method; int origin; float amount; float wantArea; };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, 50 * 100},
        {Image::FillMethod::Horizontal, 1, 0.5f, 100 * 100},
        {Image::FillMethod::Vertical, 0, 0.3f, 200 * 30},
        {Image::FillMethod::Radial360, 0, 0.25f, 200 * 100 * 0.25f},  // a quarter turn from the bottom: the lower-left quadrant
        {Image::FillMethod::Radial360, 2, 0.5f, 200 * 100 * 0.5f},
        {Image::FillMethod::Radial360, 0, 1.0f, 200 * 100},
        {Image::FillMethod::Horizontal, 0, 0, 0},
    };
    for (const Case& k : cases) {
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillAmount = k.amount;
        UiDrawList l = build();
        float a = 0;
        // Sums over the whole list instead of using itemOf, which would throw if a fill amount of
        // 0 leaves no item.
        for (auto& it : l.items()) a += area(l, it);
        EXPECT_NEAR(a, k.wantArea, 0.5f) << static_cast<int>(k.method) << " origin " << k.origin << " amount " << k.amount;
    }
    {
        // Horizontal fill from the right keeps the right part of the sprite.
        img->fillMethod = Image::FillMethod::Horizontal;
        img->fillOrigin = 1;
        img->fillAmount = 0.5f;
        UiDrawList l = build();
        const UiDrawItem& it = itemOf(l, "Img");
        // Area cannot tell which side was filled, so the position is checked here. The rectangle
        // spans x 100 to 300, so its right half starts at 200; uv 0.5 there shows that the picture
        // is cut, not squeezed.
        EXPECT_FLOAT_EQ(l.vertices()[it.firstVertex].position.x, 200);
        EXPECT_FLOAT_EQ(l.vertices()[it.firstVertex].uv.x, 0.5f);
    }
    {
        img->type = Image::Type::Sliced;
        img->sprite = Sprite::roundedRect(40, 40, 10);
        UiDrawList l = build();
        const UiDrawItem& it = itemOf(l, "Img");
        // Three columns by three rows of patches, each of two triangles.
        EXPECT_EQ(it.vertexCount, 9u * 6u);
        EXPECT_NEAR(area(l, it), 200 * 100, 0.5f);
        EXPECT_EQ(it.sprite, img->sprite);
    }
    {
        img->type = Image::Type::Simple;
        img->preserveAspect = true;  // a square sprite in a 200x100 rectangle: 100x100, placed by the pivot
        UiDrawList l = build();
        EXPECT_EQ(itemOf(l, "Img").screenCorners[0], Vec2(100, 100));
        EXPECT_EQ(itemOf(l, "Img").screenCorners[2], Vec2(200, 200));
        img->rectTransform().setPivot({0.5f, 0.5f});
        // The 100x100 picture is now centred on (200, 150), so it reaches from (150, 100) to (250,
        // 200).
        img->rectTransform().setAnchoredPosition({200, 150});
        // This replaces the list's contents, so items are looked up again instead of keeping
        // references from before.
        l = build();
        EXPECT_EQ(itemOf(l, "Img").screenCorners[0], Vec2(150, 100));
        EXPECT_EQ(itemOf(l, "Img").screenCorners[2], Vec2(250, 200));
    }
}

TEST(UiDrawList, MasksClipAndCullTheirChildren) {
    TestWorld t;
    Canvas* c = uitest::makeCanvas(t);
    Image* view = uitest::box(t, c->gameObject(), "View", {100, 100}, {100, 100});
    view->gameObject()->addComponent<RectMask>();
    uitest::box(t, view->gameObject(), "Inside", {10, 10}, {50, 50});
    // Positions are relative to View: this box starts at (400, 400) on the screen, well beyond
    // View's upper-right corner at (200, 200), and is dropped whole.
    uitest::box(t, view->gameObject(), "Outside", {300, 300}, {50, 50});
    t.frames(1);
    UiDrawList l;
    l.build();
    EXPECT_EQ(names(l), std::vector<std::string>({"View", "Inside"}));
    const UiDrawItem& in = itemOf(l, "Inside");
    // Inside lies wholly within the mask and is still marked as clipped. Its clip is the mask's
    // rectangle in screen pixels, not its own.
    EXPECT_TRUE(in.clipped);
    EXPECT_EQ(in.clip, Rect(100, 100, 100, 100));
}
