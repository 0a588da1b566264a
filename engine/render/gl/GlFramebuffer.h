#pragma once
// An offscreen colour + depth/stencil target, for frames that no window shows.
namespace engine {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)creates the target at this size. Answers false when the driver refuses it.
    bool resize(int width, int height);
    unsigned id() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Frees the target (resize makes a new one).
    void release();

private:
    unsigned fbo_ = 0, colour_ = 0, depthStencil_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
