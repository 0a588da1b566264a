// Canvases drawn over the frame: colour rectangles, sprites, fills, group opacity, clipping by a
// rectangular mask, canvas order and text.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Ui.h"
#include "engine/window/Screenshot.h"
#include "support/TestWorld.h"
#include "window/GlTestContext.h"

using namespace engine;

namespace {

// Each test in this file builds a scene from UiScene, adds UI elements at known pixel places,
// draws one frame offscreen and compares single pixels of the capture with the colours that
// blending, clipping or ordering must give. Element places and sample points both count from the
// bottom left, so they share one coordinate system. The target is square and this constant sizes
// the context, the screen and the safe area alike, which is what keeps one canvas unit equal to
// one captured pixel. A test has to pass REQUIRE_GL before it touches the canvas.
constexpr int kSize = 200;

// Member order matters: the context is made before the renderer and, since members are destroyed
// in reverse, outlives it.
struct UiScene : TestWorld {
    GlTestContext gl{{kSize, kSize}};
    GlRenderer renderer;
    Canvas* canvas = nullptr;
    bool ready = false;

    // Without a context this returns early, leaving `canvas` null and `ready` false. It can't skip
    // the test itself, because GTEST_SKIP returns only from the function it stands in, so each
    // test body does that.
    UiScene() {
        world.input.screenSize = {kSize, kSize};
        world.input.safeArea = {0, 0, kSize, kSize};
        if (!gl.ok()) return;
        ready = renderer.init();
        canvas = addCanvas("Canvas", 0);
    }
    Canvas* addCanvas(const std::string& name, int order) {
        Canvas* c = make(name)->addComponent<Canvas>();
        c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;  // canvas units are pixels
        c->sortingOrder = order;
        return c;
    }
    // An element whose rectangle has its lower-left corner at `at` (pixels) in `parent`.
    GameObject* element(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
        // With both anchors and the pivot at the lower-left corner, the size delta is the plain
        // size and the anchored position is the offset of the corner from the parent's corner.
        // Size {50, 50} at {100, 0} covers x 100 to 150 and y 0 to 50.
        GameObject* g = make(name, parent);
        auto& rt = RectTransform::of(*g);
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(at);
        return g;
    }
    Image* box(GameObject* parent, Vec2 at, Vec2 size, Color c) {
        Image* img = element(parent, "Box", at, size)->addComponent<Image>();
        img->color = c;
        return img;
    }
    // The world is stepped between beginFrame and endFrame, so changes a test made since the last
    // call show in this picture. The capture follows endFrame, and the renderer's draw counts read
    // afterwards belong to this frame.
    Bitmap frame() {
        renderer.beginFrame(gl.surface().framebuffer(), kSize, kSize);
        frames(1);
        renderer.endFrame();
        return Screenshot::capture(gl.surface());
    }
};

Color at(const Bitmap& img, int x, int y) { return pixelAt(img, x, y); }

// The tolerance of 0.02 is about 5 steps of 255, enough for rounding in blends. Alpha is not
// compared, as pixelAt reports 1 for it.
void expectColor(const Bitmap& img, int x, int y, Color want) {
    Color got = at(img, x, y);
    EXPECT_NEAR(got.r, want.r, 0.02f) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 0.02f) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 0.02f) << "at " << x << "," << y;
}

// Pixels in a rectangle whose colour differs from `background`.
int inked(const Bitmap& img, Rect r, Color background) {
    int n = 0;
    // The right and top ends are exclusive, so rectangles that share an edge count no pixel twice.
    // The rectangle must lie inside the image, as nothing here clamps it.
    for (int y = int(r.y); y < int(r.yMax()); ++y)
        for (int x = int(r.x); x < int(r.xMax()); ++x) {
            Color c = at(img, x, y);
            // The three channel differences are summed, so the faintest antialiased edges of a
            // glyph do not count as ink.
            if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) + std::fabs(c.b - background.b) > 0.3f) ++n;
        }
    return n;
}

}  // namespace

TEST(GlUiRenderer, ColourRectanglesSpritesAndFills) {
    UiScene s;
    REQUIRE_GL(s.gl);
    ASSERT_TRUE(s.ready);
    GameObject* root = s.canvas->gameObject();
    s.box(root, {0, 0}, {50, 50}, Color(1, 0, 0));
    // A sprite of two colours, top row green, bottom row blue (rows from the top).
    Image* sprite = s.box(root, {100, 0}, {50, 50}, Color::white());
    sprite->sprite = Sprite::fromPixels("two", 1, 2, {0, 255, 0, 255, 0, 0, 255, 255});
    Image* fill = s.box(root, {0, 100}, {100, 50}, Color(1, 1, 0));
    fill->type = Image::Type::Filled;
    // Half of a 100 pixel wide bar fills from the left: x 0 to 50 is yellow, so the samples at 25
    // and 75 fall on either side of the end.
    fill->fillAmount = 0.5f;
    Bitmap img = s.frame();
    expectColor(img, 25, 25, Color(1, 0, 0));
    expectColor(img, 125, 45, Color(0, 1, 0));
    expectColor(img, 125, 5, Color(0, 0, 1));
    expectColor(img, 25, 125, Color(1, 1, 0));
    expectColor(img, 75, 125, Color::black());  // the unfilled half: no camera, so a black frame
    // Three images may cost at most one draw call each; batching them into fewer also passes.
    EXPECT_LE(s.renderer.drawCalls(), 3);
}

TEST(GlUiRenderer, GroupOpacityAndRectMaskClip) {
    UiScene s;
    REQUIRE_GL(s.gl);
    GameObject* root = s.canvas->gameObject();
    s.box(root, {0, 0}, {200, 200}, Color::black());
    GameObject* group = s.element(root, "Group", {0, 0}, {100, 100});
    // White at half opacity over the black box gives 0.5 in each channel.
    group->addComponent<CanvasGroup>()->alpha = 0.5f;
    s.box(group, {0, 0}, {100, 100}, Color::white());
    GameObject* clip = s.element(root, "Clip", {100, 100}, {50, 50});
    clip->addComponent<RectMask>();
    // Offset by -50 from the mask's corner at 100, the box spans 50 to 250 both ways. The samples
    // at (90, 125) and (125, 160) therefore lie inside the box but 10 pixels outside the mask, and
    // would be green if it did not clip.
    s.box(clip, {-50, -50}, {200, 200}, Color(0, 1, 0));  // far larger than its mask
    Bitmap img = s.frame();
    expectColor(img, 50, 50, Color(0.5f, 0.5f, 0.5f));
    expectColor(img, 125, 125, Color(0, 1, 0));
    expectColor(img, 90, 125, Color::black());
    expectColor(img, 125, 160, Color::black());
}

TEST(GlUiRenderer, CanvasesDrawInSortingOrder) {
    UiScene s;
    REQUIRE_GL(s.gl);
    Canvas* top = s.addCanvas("Top", 5);
    // The box on the higher canvas is added first, so drawing in the order the boxes were added
    // would leave red in the overlap, 50 to 100 both ways.
    s.box(top->gameObject(), {0, 0}, {100, 100}, Color(0, 0, 1));
    s.box(s.canvas->gameObject(), {50, 50}, {100, 100}, Color(1, 0, 0));
    Bitmap img = s.frame();
    expectColor(img, 75, 75, Color(0, 0, 1));
    expectColor(img, 125, 125, Color(1, 0, 0));
}

TEST(GlUiRenderer, TextDrawsInsideItsRectangleWhereItIsAligned) {
    struct Case {
        Text::Alignment alignment;
        Rect inked, empty;
    } cases[] = {
        {Text::Alignment::UpperLeft, {0, 100, 100, 100}, {100, 0, 100, 100}},
        {Text::Alignment::LowerRight, {100, 0, 100, 100}, {0, 100, 100, 100}},
    };
    // Each case gets its own scene, so no glyph or label of the previous one is in the picture.
    // The rectangles are opposite quarters of the label: one must hold more than 100 inked pixels,
    // the other none.
    for (const Case& c : cases) {
        UiScene s;
        REQUIRE_GL(s.gl);
        Text* t = s.element(s.canvas->gameObject(), "Label", {0, 0}, {200, 200})->addComponent<Text>();
        t->text = "Ab";
        t->fontSize = 40;
        t->alignment = c.alignment;
        Bitmap img = s.frame();
        Color clear = Color::black();
        EXPECT_GT(inked(img, c.inked, clear), 100) << static_cast<int>(c.alignment);
        EXPECT_EQ(inked(img, c.empty, clear), 0) << static_cast<int>(c.alignment);
    }
}

TEST(GlUiRenderer, ASpriteBesideTextWithNewGlyphsKeepsItsOwnTexture) {
    // Glyphs rasterised for the first time are uploaded while the batch is drawn; the upload must
    // not leave the glyph atlas where the sprite's texture was bound (a popup growing in drew its
    // panels with the atlas).
    UiScene s;
    REQUIRE_GL(s.gl);
    GameObject* root = s.canvas->gameObject();
    Image* sprite = s.box(root, {0, 0}, {100, 100}, Color::white());
    sprite->sprite = Sprite::fromPixels("two", 1, 2, {0, 255, 0, 255, 0, 0, 255, 255});
    Text* t = s.element(root, "Label", {100, 100}, {100, 100})->addComponent<Text>();
    t->text = "Ab";
    t->fontSize = 30;
    for (const char* text : {"Ab", "Sound", "Vibration"}) {  // the first frame, then new glyphs
        t->text = text;
        // A new size on every pass (34, 38, 42) needs new glyph images even for letters already
        // drawn, so each frame has something to upload.
        t->fontSize += 4;
        Bitmap img = s.frame();
        expectColor(img, 50, 90, Color(0, 1, 0));
        expectColor(img, 50, 10, Color(0, 0, 1));
    }
}

TEST(GlUiRenderer, SoftMaskDimsAllButItsHoleAndFeathersTheEdge) {
    struct Case {
        float softness;
        // The dim layer is black at 0.7, so white under it becomes 0.3. With a feather of 20, a
        // point 5 pixels out gets a quarter of the dimming: 1 - 0.7 * 0.25 = 0.825.
        Color justOutside;  // 5 pixels outside the hole's edge
    } cases[] = {{0, Color(0.3f, 0.3f, 0.3f)}, {20, Color(0.825f, 0.825f, 0.825f)}};  // a quarter into the feather
    for (const Case& c : cases) {
        UiScene s;
        REQUIRE_GL(s.gl);
        GameObject* root = s.canvas->gameObject();
        s.box(root, {0, 0}, {200, 200}, Color::white());
        GameObject* target = s.element(root, "Target", {60, 60}, {80, 80});
        SoftMask* mask = s.element(root, "Dim", {0, 0}, {200, 200})->addComponent<SoftMask>();
        mask->color = Color(0, 0, 0, 0.7f);
        mask->setSource(target);
        mask->softness = c.softness;
        Bitmap img = s.frame();
        expectColor(img, 100, 100, Color::white());                // the hole
        expectColor(img, 10, 10, Color(0.3f, 0.3f, 0.3f));        // far from it: dimmed
        // The hole spans 60 to 140, so x = 55 is just outside its left edge. The tolerance is
        // wider here because the feather changes the colour from one pixel to the next.
        Color edge = at(img, 55, 100);
        EXPECT_NEAR(edge.r, c.justOutside.r, 0.08f) << "softness " << c.softness;
        // Without a source there is no hole.
        mask->setSource(nullptr);
        expectColor(s.frame(), 100, 100, Color(0.3f, 0.3f, 0.3f));
    }
}

TEST(GlUiRenderer, CameraAndWorldCanvasesAreSeenThroughTheirCamera) {
    UiScene s;
    REQUIRE_GL(s.gl);
    GameObject* camObject = s.make("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().setPosition({0, 0, -10});
    Camera* cam = camObject->addComponent<Camera>();
    cam->backgroundColor = Color::black();
    cam->fieldOfView = 40;
    // A world label 2 units wide at the origin, naming no camera: the main camera shows it.
    Canvas* world = s.addCanvas("WorldLabel", 0);
    world->renderMode = Canvas::RenderMode::World;
    auto& rt = RectTransform::of(*world->gameObject());
    rt.setSizeDelta({2, 2});
    // The canvas is 2 units wide around the origin, so the box reaches from -1 to 1. Sample points
    // are projected by the camera: 0.9 must still be red and 1.3 already background.
    s.box(world->gameObject(), {0, 0}, {2, 2}, Color(1, 0, 0));  // from the canvas's lower-left corner
    Bitmap img = s.frame();
    Vec3 centre = cam->worldToScreenPoint({0, 0, 0});
    Vec3 edge = cam->worldToScreenPoint({0.9f, 0, 0});
    expectColor(img, int(centre.x), int(centre.y), Color(1, 0, 0));
    expectColor(img, int(edge.x) - 1, int(centre.y), Color(1, 0, 0));
    expectColor(img, int(cam->worldToScreenPoint({1.3f, 0, 0}).x), int(centre.y), Color::black());

    // A camera canvas fills its camera's view whatever the field of view.
    world->gameObject()->setActive(false);
    Canvas* camCanvas = s.addCanvas("CameraCanvas", 0);
    camCanvas->renderMode = Canvas::RenderMode::Camera;
    camCanvas->worldCamera = camObject;
    camCanvas->planeDistance = 5;
    GameObject* fill = s.element(camCanvas->gameObject(), "Fill", {0, 0}, {0, 0});
    RectTransform::of(*fill).stretchToParent();
    fill->addComponent<Image>()->color = Color(0, 0, 1);
    img = s.frame();
    // Opposite corners, 2 pixels in from the edges, show that the stretched image reaches across
    // the whole view.
    expectColor(img, 2, 2, Color(0, 0, 1));
    expectColor(img, kSize - 3, kSize - 3, Color(0, 0, 1));
}

TEST(GlUiRenderer, OnlyAFullScreenOpaquePanelKeepsThe3DViewFromBeingDrawn) {
    // Under a plain opaque rectangle over the whole screen nothing of the 3D view shows, so it is
    // not drawn (only cleared); anything the eye could see through keeps it drawn.
    UiScene s;
    REQUIRE_GL(s.gl);
    ASSERT_TRUE(s.ready);
    s.renderer.attach(s.world);
    GameObject* camObject = s.make("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().setPosition({0, 0, -10});
    camObject->addComponent<Camera>();
    auto* cube = s.make("Cube")->addComponent<MeshRenderer>();
    cube->mesh = Mesh::box();
    cube->setSharedMaterial(std::make_shared<Material>(Color(0, 1, 0)));
    struct Case {
        const char* name;
        Vec2 at, size;
        Color color;
        bool sprite, clipped, hides;
    };
    // The flags are, in order, sprite, clipped and hides. The strip case leaves the top 2 rows
    // uncovered. The mask in the last case is as large as the screen and cuts nothing away, yet a
    // clipped panel still must not count as hiding the view.
    const Case cases[] = {
        {"whole screen, opaque", {0, 0}, {kSize, kSize}, Color(1, 0, 0), false, false, true},
        {"past every edge", {-20, -20}, {kSize + 40, kSize + 40}, Color(1, 0, 0), false, false, true},
        {"translucent", {0, 0}, {kSize, kSize}, Color(1, 0, 0, 0.9f), false, false, false},
        {"a strip short", {0, 0}, {kSize, kSize - 2}, Color(1, 0, 0), false, false, false},
        {"a sprite (its corners may be clear)", {0, 0}, {kSize, kSize}, Color(1, 0, 0), true, false, false},
        {"clipped by a mask", {0, 0}, {kSize, kSize}, Color(1, 0, 0), false, true, false},
    };
    s.frame();
    // The count with no panel is the baseline. It must be above 0, or a hidden view could not be
    // told from a drawn one.
    const int alone = s.renderer.sceneDrawCalls();
    ASSERT_GT(alone, 0);
    for (const Case& c : cases) {
        GameObject* holder = s.element(s.canvas->gameObject(), "Holder", {0, 0}, {kSize, kSize});
        if (c.clipped) holder->addComponent<RectMask>();
        Image* panel = s.box(holder, c.at, c.size, c.color);
        if (c.sprite) panel->sprite = Sprite::solid();
        Bitmap img = s.frame();
        EXPECT_EQ(s.renderer.sceneDrawCalls(), c.hides ? 0 : alone) << c.name;
        // A skipped 3D view must not take the panel with it, so its red is checked too.
        if (c.hides) expectColor(img, kSize / 2, kSize / 2, Color(1, 0, 0));
        // Removed at once, so a panel that hides the view can't affect the next case.
        s.world.destroyImmediate(holder);
    }
    s.frame();
    EXPECT_EQ(s.renderer.sceneDrawCalls(), alone);
    s.renderer.detach(s.world);
}
