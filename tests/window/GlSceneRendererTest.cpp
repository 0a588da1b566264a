// The 3D pass through the render system: lighting, instancing of repeated pieces, transparency
// order, culling mask, textures, fog and lines.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/window/Screenshot.h"
#include "support/TestWorld.h"
#include "window/GlTestContext.h"

using namespace engine;

namespace {

// Draws small 3D scenes through a real GL context and checks pixels read back from the frame, plus
// the draw call and triangle counts. World3D sets up the camera, the sun and the attached
// renderer; piece() adds meshes, and frame() steps the world once between beginFrame and endFrame
// and captures the result. Tests must pass REQUIRE_GL before they use the camera or draw, because
// the fixture stops its setup early when there is no context.
constexpr int kSize = 128;

struct World3D : TestWorld {
    GlTestContext gl{{kSize, kSize}};
    // Declared after gl, so it is built once the context exists and destroyed before the context
    // goes.
    GlRenderer renderer;
    Camera* camera = nullptr;
    GameObject* sun = nullptr;
    bool ready = false;
    World3D() {
        world.input.screenSize = {kSize, kSize};
        // Without a context camera and sun stay null and ready stays false.
        if (!gl.ok()) return;
        ready = renderer.init();
        renderer.attach(world);
        // Fog would shift the colours the tests compare, so it is off here and the fog test sets
        // its own.
        renderer.scene().fog.enabled = false;
        GameObject* g = make("Main Camera");
        g->tag = "MainCamera";
        g->transform().setPosition({0, 0, -10});
        camera = g->addComponent<Camera>();
        camera->backgroundColor = Color::black();
        sun = make("Sun");  // shining along +Z, onto what faces the camera
        Light* l = sun->addComponent<Light>();
        l->ambient = Color(0.2f, 0.2f, 0.2f);
    }
    // Runs before the members and the base are destroyed, while renderer and world both still
    // exist. It also runs in a skipped test, where attach was not reached.
    ~World3D() { renderer.detach(world); }
    MeshRenderer* piece(std::shared_ptr<Mesh> mesh, Vec3 at, Color c, bool transparent = false) {
        GameObject* g = make("Piece");
        g->transform().setPosition(at);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        auto m = std::make_shared<Material>(c);
        m->transparent = transparent;
        r->setSharedMaterial(m);
        return r;
    }
    Bitmap frame() {
        renderer.beginFrame(gl.surface().framebuffer(), kSize, kSize);
        // The world's own frame does the drawing through the attached renderer, so it has to fall
        // between beginFrame and endFrame.
        frames(1);
        renderer.endFrame();
        return Screenshot::capture(gl.surface());
    }
};

Color at(const Bitmap& img, int x, int y) { return pixelAt(img, x, y); }

float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

TEST(GlSceneRenderer, FacesTowardTheLightAreBrighterThanTheOthers) {
    World3D s;
    REQUIRE_GL(s.gl);
    ASSERT_TRUE(s.ready);
    // Seen from above and in front, the box shows its lit top and its front side.
    s.camera->transform().setPosition({0, 4, -6});
    s.camera->transform().lookAt({0, 0, 0});
    s.sun->transform().setEulerAngles({90, 0, 0});  // straight down
    s.piece(Mesh::box({2, 2, 2}), {0, 0, 0}, Color::white());
    Bitmap img = s.frame();
    // The box spans -1 to 1 on each axis, so this is the centre of its top face, and the next
    // point lies on the face at z = -1 that looks toward the camera.
    Vec3 top = s.camera->worldToScreenPoint({0, 1, 0}) * (float(kSize) / 128.0f);
    Vec3 front = s.camera->worldToScreenPoint({0, -0.5f, -1});
    Color topColor = at(img, int(top.x), int(top.y));
    Color frontColor = at(img, int(front.x), int(front.y));
    EXPECT_GT(brightness(topColor), 0.9f);
    EXPECT_GT(brightness(frontColor), 0.1f);  // ambient and the wrapped light keep it visible
    EXPECT_LT(brightness(frontColor), brightness(topColor) - 0.2f);
    EXPECT_EQ(at(img, 2, 2), Color::black());
}

TEST(GlSceneRenderer, RepeatedPiecesAreOneDrawCallWhateverTheirColours) {
    World3D s;
    REQUIRE_GL(s.gl);
    auto cube = Mesh::box({0.3f, 0.3f, 0.3f});
    auto ball = Mesh::sphere(0.2f);
    // Five rows of eight cubes, x from -4 to 3 and y from -2 to 2, each with its own material and
    // a different red.
    for (int i = 0; i < 40; ++i) s.piece(cube, {float(i % 8) - 4, float(i / 8) - 2, 0}, Color(i / 40.0f, 1, 0));
    for (int i = 0; i < 10; ++i) s.piece(ball, {float(i) - 5, 3, 0}, Color(0, 0, 1));
    s.frame();
    // One call for each of the two meshes, not one for each of the 50 pieces.
    EXPECT_EQ(s.renderer.scene().drawCalls(), 2);
    // A box has 12 triangles, so the cubes alone give 480; the balls must push the count above
    // that.
    EXPECT_GT(s.renderer.triangles(), 40 * 12);
}

TEST(GlSceneRenderer, TransparentThingsBlendOverOpaqueOnesBackToFront) {
    World3D s;
    REQUIRE_GL(s.gl);
    s.piece(Mesh::quad(20, 20), {0, 0, 5}, Color(0, 0, 1));                         // opaque wall behind
    // The near glass is added before the far one, so drawing in order of creation would fail.
    // Leaving lighting aside, the right order gives (0, 0.5, 0.5) after the far glass and (0.5,
    // 0.25, 0.25) after the near one; the wrong order would leave green on top.
    s.piece(Mesh::quad(4, 4), {0, 0, 0}, Color(1, 0, 0, 0.5f), true);               // near glass
    s.piece(Mesh::quad(4, 4), {0, 0, 2}, Color(0, 1, 0, 0.5f), true);               // far glass
    Bitmap img = s.frame();
    Color c = at(img, kSize / 2, kSize / 2);
    // Far glass over the wall first, then the near one: red weighs most, then green, then blue.
    EXPECT_GT(c.r, c.g);
    EXPECT_GT(c.g, 0.1f);
    EXPECT_GT(c.b, 0.05f);
    EXPECT_GT(c.r, c.b);
}

TEST(GlSceneRenderer, TheCullingMaskLeavesLayersOut) {
    World3D s;
    REQUIRE_GL(s.gl);
    s.piece(Mesh::quad(20, 20), {0, 0, 0}, Color::white())->gameObject()->setLayer(5);
    EXPECT_GT(brightness(at(s.frame(), kSize / 2, kSize / 2)), 0.5f);
    // Clears only bit 5, the layer of the quad, so the same pixel falls back to the background.
    s.camera->cullingMask = ~(1 << 5);
    EXPECT_EQ(at(s.frame(), kSize / 2, kSize / 2), Color::black());
}

TEST(GlSceneRenderer, PatternTexturesShowAndFogFadesTheDistanceToTheSky) {
    World3D s;
    REQUIRE_GL(s.gl);
    auto* wall = s.piece(Mesh::quad(10, 10), {0, 0, 0}, Color::white());
    wall->setSharedMaterial(Material::withPattern(Texture::Pattern::Stripes, Color::white(), Color(0, 0, 0), 4));
    Bitmap img = s.frame();
    float lo = 1, hi = 0;
    // Takes the darkest and brightest pixel of the middle row, so the check does not depend on
    // where a stripe falls.
    for (int x = 0; x < kSize; ++x) {
        float b = brightness(at(img, x, kSize / 2));
        lo = std::min(lo, b);
        hi = std::max(hi, b);
    }
    EXPECT_GT(hi - lo, 0.4f);

    // A blue sky tells full fog apart from the wall, whose stripes are white and black.
    s.camera->backgroundColor = Color(0, 0, 1);
    s.renderer.scene().fog = {true, 5, 15, 1.0f};
    wall->gameObject()->transform().setPosition({0, 0, 20});  // 30 away: all fog
    Color far = at(s.frame(), kSize / 2, kSize / 2);
    EXPECT_NEAR(far.b, 1.0f, 0.02f);
    EXPECT_NEAR(far.r, 0.0f, 0.02f);
}

TEST(GlSceneRenderer, LinesDrawAsBandsInTheirColour) {
    World3D s;
    REQUIRE_GL(s.gl);
    GameObject* g = s.make("Trail");
    auto* line = g->addComponent<LineRenderer>();
    line->points = {{-3, 0, 0}, {3, 0, 0}};
    line->width = 1;
    line->color = Color(1, 1, 0);
    Bitmap img = s.frame();
    Color c = at(img, kSize / 2, kSize / 2);
    // The tight tolerance shows that the line keeps its own colour and is not shaded by the sun.
    EXPECT_NEAR(c.r, 1, 0.02f);
    EXPECT_NEAR(c.g, 1, 0.02f);
    EXPECT_EQ(at(img, kSize / 2, kSize - 5), Color::black());
}
