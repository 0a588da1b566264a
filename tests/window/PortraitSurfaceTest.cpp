// A landscape window shows the portrait game in a centred column between dark bars; a window of
// the game's shape or narrower is drawn into directly.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/window/PortraitSurface.h"
#include "window/GlTestContext.h"

using engine::PixelRect;
using engine::PixelSize;

TEST(PortraitArea, WiderThanTheGameMeansAColumnInTheMiddle) {
    struct Case {
        PixelSize drawable;
        PixelRect area;
    } cases[] = {
        {{1080, 1920}, {0, 0, 1080, 1920}},  // the game's own shape
        {{540, 960}, {0, 0, 540, 960}},
        {{900, 1950}, {0, 0, 900, 1950}},    // a taller phone: all of it
        {{1280, 720}, {437, 0, 405, 720}},   // landscape: 720 * 9 / 16 = 405 wide
        {{1920, 1080}, {656, 0, 608, 1080}},
        {{0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PixelRect got = engine::portraitArea(c.drawable);
        EXPECT_EQ(got, c.area) << c.drawable.width << "x" << c.drawable.height << " gave " << got.x << "," << got.y << " "
                               << got.width << "x" << got.height;
    }
}

TEST(PortraitSurface, ALandscapeTargetGetsTheFrameInAColumnBetweenDarkBars) {
    GlTestContext gl{{320, 180}};
    REQUIRE_GL(gl);
    engine::PortraitSurface surface(gl.surface());
    ASSERT_TRUE(surface.update());
    ASSERT_EQ(surface.drawableSize(), (PixelSize{101, 180}));
    ASSERT_NE(surface.framebuffer(), gl.surface().framebuffer());
    // The game draws a red frame into what it is given.
    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer());
    glViewport(0, 0, 101, 180);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    surface.present();
    engine::Bitmap shown = engine::Screenshot::capture(gl.surface());
    const PixelRect a = surface.area();
    EXPECT_NEAR(pixelAt(shown, a.x + a.width / 2, 90).r, 1, 0.02f);
    EXPECT_NEAR(pixelAt(shown, a.x, 5).r, 1, 0.02f);
    EXPECT_NEAR(pixelAt(shown, a.x + a.width - 1, 175).r, 1, 0.02f);
    for (int x : {0, a.x - 1, a.x + a.width, 319}) EXPECT_LT(pixelAt(shown, x, 90).r, 0.2f) << x;  // the bars
}

TEST(PortraitSurface, APortraitTargetIsDrawnIntoDirectly) {
    GlTestContext gl{{180, 320}};
    REQUIRE_GL(gl);
    engine::PortraitSurface surface(gl.surface());
    ASSERT_TRUE(surface.update());
    EXPECT_EQ(surface.framebuffer(), gl.surface().framebuffer());
    EXPECT_EQ(surface.drawableSize(), (PixelSize{180, 320}));
}
