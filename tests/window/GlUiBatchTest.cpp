// The 2D pass: batching, stencil masks (plain, inverted, nested), screenshots the right way up.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/render/gl/GlUiBatch.h"
#include "engine/window/Screenshot.h"
#include "window/GlTestContext.h"
#include "window/PngReader.h"
#include "window/XvfbServer.h"

using engine::Color;
using engine::GlUiBatch;
using engine::Bitmap;
using engine::Vec2;

namespace {

// Draws flat quads into a 64 by 64 target with GlUiBatch and compares single pixels and draw call
// counts with what is expected. Fixture clears the target to black and opens the batch, rect()
// queues quads, and finish() ends the batch and reads the picture back, so it must come last.
// Coordinates count from the bottom left, as in the drawing, while the bitmap stores its top row
// first. The last two tests cover the path through a PNG file and a surface made from a hidden
// window.
struct Rgb {
    int r, g, b;
};

struct Fixture {
    // Comes before batch, so the context is current when batch.init() runs and outlives the batch.
    GlTestContext gl{{64, 64}};
    GlUiBatch batch;
    bool ready = false;
    Fixture() {
        if (!gl.ok()) return;
        ready = batch.init();
        // The clear and the batch both act on the bound framebuffer, so the binding comes first.
        glBindFramebuffer(GL_FRAMEBUFFER, gl.surface().framebuffer());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        batch.begin(64, 64, nullptr);
    }
    void rect(float x0, float y0, float x1, float y1, Color c, const engine::GlTexture* image = nullptr) {
        // Corners and uvs run in the same order, from the lower left counterclockwise, so each
        // corner gets its own part of the image.
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch.quad(corners, uvs, c, image);
    }
    Bitmap finish() {
        batch.end();
        return engine::Screenshot::capture(gl.surface());
    }
};

// Pixel at x, y counted from the bottom left, like the drawing.
Rgb at(const Bitmap& img, int x, int y) {
    // Turns the row over: y = 0 reads row 63 of a 64 pixel high image.
    const uint8_t* p = img.pixel(x, img.height - 1 - y);
    return {p[0], p[1], p[2]};
}

// The tolerance of 2 absorbs rounding to 8 bits: half of 255 is 127.5, which may be stored as 127
// or 128.
void expectRgb(const Bitmap& img, int x, int y, Rgb want) {
    Rgb got = at(img, x, y);
    EXPECT_NEAR(got.r, want.r, 2) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 2) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 2) << "at " << x << "," << y;
}

}  // namespace

TEST(GlUiBatch, QuadsOfOneTextureShareADrawCall) {
    Fixture f;
    REQUIRE_GL(f.gl);
    ASSERT_TRUE(f.ready);
    f.rect(0, 0, 32, 64, Color(1, 0, 0));
    f.rect(32, 0, 64, 32, Color(0, 1, 0));
    Bitmap img = f.finish();
    // The two colours differ but still share the call, so a change of colour alone must not split
    // a batch.
    EXPECT_EQ(f.batch.drawCalls(), 1);
    expectRgb(img, 10, 10, {255, 0, 0});
    expectRgb(img, 50, 10, {0, 255, 0});
    expectRgb(img, 50, 50, {0, 0, 0});
}

TEST(GlUiBatch, ATextureChangeStartsANewBatchAndTintsTheImage) {
    Fixture f;
    REQUIRE_GL(f.gl);
    // rect() passes these by address and the batch may draw as late as finish(), so they have to
    // live until then.
    engine::GlTexture blue, red;
    const uint8_t bluePx[4] = {0, 0, 255, 255}, redPx[4] = {255, 0, 0, 255};
    blue.create(1, 1, engine::GlTexture::Format::Rgba8, bluePx);
    red.create(1, 1, engine::GlTexture::Format::Rgba8, redPx);
    f.rect(0, 0, 32, 32, Color(1, 1, 1), &red);
    f.rect(32, 0, 64, 32, Color(1, 1, 1, 0.5f), &blue);
    f.rect(0, 32, 32, 64, Color(1, 1, 1), &red);
    Bitmap img = f.finish();
    // Red, blue, red makes three calls: the two red quads are not joined across the blue one,
    // which keeps the drawing order.
    EXPECT_EQ(f.batch.drawCalls(), 3);
    expectRgb(img, 40, 10, {0, 0, 128});  // half-transparent blue over black
    expectRgb(img, 10, 40, {255, 0, 0});
}

// Plain colour (no image) samples no texture, so buttons of one sprite with flat shapes between
// them stay one draw call, and the flat shapes are not tinted by the sprite.
TEST(GlUiBatch, PlainColourJoinsTheOpenImageBatch) {
    Fixture f;
    REQUIRE_GL(f.gl);
    engine::GlTexture blue;
    const uint8_t px[4] = {0, 0, 255, 255};
    blue.create(1, 1, engine::GlTexture::Format::Rgba8, px);
    // The batch opens with a plain quad, before any image is known, and the blue image must still
    // be able to join it.
    f.rect(0, 0, 32, 32, Color(0, 1, 0));
    f.rect(32, 0, 64, 32, Color(1, 1, 1), &blue);
    // White shows the fault at once: if this quad sampled the open image, it would come out blue.
    f.rect(0, 32, 32, 64, Color(1, 1, 1));
    f.rect(32, 32, 64, 64, Color(1, 1, 1), &blue);
    Bitmap img = f.finish();
    EXPECT_EQ(f.batch.drawCalls(), 1);
    expectRgb(img, 10, 10, {0, 255, 0});
    expectRgb(img, 40, 10, {0, 0, 255});
    expectRgb(img, 10, 40, {255, 255, 255});
    expectRgb(img, 40, 40, {0, 0, 255});
}

TEST(GlUiBatch, MasksClipInsideOutsideAndNested) {
    // The expected colours belong to three probes. Centre (32, 32) is inside the first mask,
    // corner (4, 4) is outside it, and nestedEdge (20, 32) is inside both masks when they are
    // nested.
    struct Case {
        const char* name;
        bool inverted, nested;
        Rgb centre, corner, nestedEdge;
    } cases[] = {
        {"inside", false, false, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}},
        {"outside", true, false, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
        // A second mask over the left half of the first: only their overlap draws.
        {"nested", false, true, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        REQUIRE_GL(f.gl);
        f.batch.beginMask();
        f.rect(16, 16, 48, 48, Color(1, 0, 0));  // mask shapes never show
        f.batch.endMask(c.inverted);
        if (c.nested) {
            f.batch.beginMask();
            // Reaches x = 24 while the first mask starts at 16, so the overlap is x 16 to 24: it
            // holds the probe at 20 but not the centre at 32.
            f.rect(0, 0, 24, 64, Color(1, 0, 0));
            f.batch.endMask(false);
        }
        f.rect(0, 0, 64, 64, Color(1, 1, 1));
        f.batch.popMask();
        // Each endMask needs its own popMask, so the nested case pops twice.
        if (c.nested) f.batch.popMask();
        // This corner lies outside the first mask, so in the plain and nested cases it shows only
        // if popMask really lifted the clipping.
        f.rect(0, 60, 4, 64, Color(0, 0, 1));  // after the masks: drawn anywhere
        Bitmap img = f.finish();
        expectRgb(img, 32, 32, c.centre);
        expectRgb(img, 4, 4, c.corner);
        expectRgb(img, 20, 32, c.nestedEdge);
        expectRgb(img, 1, 62, {0, 0, 255});
    }
}

TEST(Screenshot, TheTopOfTheFrameIsTheTopOfTheFile) {
    Fixture f;
    REQUIRE_GL(f.gl);
    f.rect(0, 48, 64, 64, Color(1, 0, 0));  // a band along the top of the screen
    Bitmap img = f.finish();
    // Row 2 from the top is y = 61, inside the band that starts at 48; row 60 is y = 3, still
    // black.
    const uint8_t* top = img.pixel(5, 2);
    const uint8_t* bottom = img.pixel(5, 60);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(top[3], 255);

    std::string path = (std::filesystem::temp_directory_path() / "fd_screenshot_test.png").string();
    ASSERT_TRUE(engine::Screenshot::writePng(path, img));
    Bitmap back;
    ASSERT_TRUE(readPng(path, back));
    EXPECT_EQ(back.width, 64);
    // Compares every byte, alpha included, so the file must give back exactly what was captured.
    EXPECT_EQ(back.rgba, img.rgba);
    std::remove(path.c_str());
    // The folder does not exist, and writePng has to report that by returning false.
    EXPECT_FALSE(engine::Screenshot::writePng("/nonexistent-folder/x.png", img));
}

TEST(OffscreenSurface, AHiddenWindowOnADisplayDrawsLikeEgl) {
    std::string why;
    if (!std::getenv("DISPLAY")) {
        std::string display = XvfbServer::display(why);
        if (display.empty()) GTEST_SKIP() << "no display: " << why;
        // Stays set for the rest of the process, so tests that run later in it see this display
        // too.
        setenv("DISPLAY", display.c_str(), 1);
    }
    // Names the kind explicitly, so that this path is tested even where the default choice would
    // give another surface.
    auto surface = engine::OffscreenSurface::create({32, 32}, why, engine::OffscreenSurface::Kind::HiddenWindow);
    ASSERT_NE(surface, nullptr) << why;
    EXPECT_EQ(surface->kind(), "hidden window");
    GlUiBatch batch;
    ASSERT_TRUE(batch.init());
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer());
    batch.begin(32, 32, nullptr);
    const Vec2 corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch.quad(corners, uvs, Color(0, 1, 0), nullptr);
    batch.end();
    Bitmap img = engine::Screenshot::capture(*surface);
    expectRgb(img, 16, 16, {0, 255, 0});
}
