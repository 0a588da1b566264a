#pragma once
// A GL ES 3.0 context for tests that draw: EGL surfaceless, else a hidden window on the display
// (our own Xvfb when there is none). Tests call GTEST_SKIP with why() when there is no context.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/window/OffscreenSurface.h"
#include "engine/window/Screenshot.h"

class GlTestContext {
public:
    // Makes the context current with an offscreen target of this size.
    explicit GlTestContext(engine::PixelSize size = {256, 256});
    bool ok() const { return surface_ != nullptr; }
    const std::string& why() const { return why_; }
    engine::OffscreenSurface& surface() { return *surface_; }

private:
    std::unique_ptr<engine::OffscreenSurface> surface_;
    std::string why_;
};

#define REQUIRE_GL(ctx) \
    if (!(ctx).ok()) GTEST_SKIP() << "no GL context: " << (ctx).why()

// The colour of a pixel of a captured frame, counted from the bottom left.
inline engine::Color pixelAt(const engine::Bitmap& img, int x, int y) {
    const uint8_t* p = img.pixel(x, img.height - 1 - y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}
