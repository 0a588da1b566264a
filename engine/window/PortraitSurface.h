#pragma once
// The game is laid out for a portrait screen (1080x1920) and scales its UI by width, so a window
// wider than that shape (a landscape window, a desktop in full screen) would push the UI off its
// top and bottom. Such a window shows the game in a centred column of the reference shape with
// dark bars beside it: the frame is drawn offscreen at the column's size and copied into the
// window when it is shown. A window of the game's shape or narrower (a tall phone) is drawn into
// directly, as before.
#include "engine/render/gl/GlFramebuffer.h"
#include "engine/window/RenderSurface.h"

namespace engine {

// Where in a drawable of this size the game goes, in pixels from its lower-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};
PixelRect portraitArea(PixelSize drawable);

class PortraitSurface : public RenderSurface {
public:
    explicit PortraitSurface(RenderSurface& window) : window_(window) {}

    // Follows the window's size; call before each frame is drawn. Answers false when the column
    // needs an offscreen target that the driver refuses (the frame then fills the window).
    bool update();
    const PixelRect& area() const { return area_; }

    PixelSize drawableSize() const override;
    unsigned framebuffer() const override;
    // Copies the column into the window between dark bars, then shows the window's frame.
    void present() override;
    bool vsync() const override { return window_.vsync(); }

private:
    bool column() const { return target_.id() != 0; }
    RenderSurface& window_;
    GlFramebuffer target_;
    PixelRect area_;
};

}  // namespace engine
