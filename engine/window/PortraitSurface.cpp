/*
 * Keeps the picture in a centred portrait column when the window is wider than the reference
 * shape. update chooses the area and sizes an offscreen target for it; present then copies that
 * target into the window, with bars at the sides. When the area fills the window, the target is
 * released and drawing goes straight to the window.
 */
#include "engine/window/PortraitSurface.h"

#include <epoxy/gl.h>

#include <cmath>

namespace engine {
namespace {
constexpr float kReferenceAspect = 1080.0f / 1920.0f;  // width over height
}

PixelRect portraitArea(PixelSize drawable) {
    PixelRect all{0, 0, drawable.width, drawable.height};
    if (drawable.width <= 0 || drawable.height <= 0) return all;
    // A 1920x1080 window gives 607.5, rounded to 608, placed at x 656. At 1080x2400 the result is
    // 1350, wider than the window, so all of it is used.
    const int width = static_cast<int>(std::lround(drawable.height * kReferenceAspect));
    if (width >= drawable.width) return all;
    return {(drawable.width - width) / 2, 0, width, drawable.height};
}

bool PortraitSurface::update() {
    const PixelSize full = window_.drawableSize();
    area_ = portraitArea(full);
    if (area_.width == full.width && area_.height == full.height) {
        target_.release();
        return true;
    }
    if (target_.resize(area_.width, area_.height)) return true;
    // Without a target the whole window becomes the area.
    area_ = {0, 0, full.width, full.height};
    return false;
}

PixelSize PortraitSurface::drawableSize() const {
    if (!column()) return window_.drawableSize();
    return {area_.width, area_.height};
}

unsigned PortraitSurface::framebuffer() const { return column() ? target_.id() : window_.framebuffer(); }

void PortraitSurface::present() {
    if (column()) {
        const PixelSize full = window_.drawableSize();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window_.framebuffer());
        // A scissor left on by the frame would limit both the clear and the blit.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, full.width, full.height);
        glClearColor(0.07f, 0.05f, 0.09f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.id());
        glBlitFramebuffer(0, 0, area_.width, area_.height, area_.x, area_.y, area_.x + area_.width, area_.y + area_.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    window_.present();
}

}  // namespace engine
