#pragma once
// Where a frame is drawn: a window's back buffer or an offscreen framebuffer. Owns a current GL
// context for its whole life.

namespace engine {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // Size of the drawable in pixels (a window's back buffer can be larger than its size in points).
    virtual PixelSize drawableSize() const = 0;
    // GL framebuffer to draw into (0 for a window's back buffer).
    virtual unsigned framebuffer() const = 0;
    // Shows the finished frame (swap buffers; nothing offscreen).
    virtual void present() = 0;
    // Whether present() waits for the display's vertical blank.
    virtual bool vsync() const { return false; }
};

}  // namespace engine
