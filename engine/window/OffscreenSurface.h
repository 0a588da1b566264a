#pragma once
// A frame target no one sees: an EGL surfaceless context where Mesa offers one, else a hidden
// window on the display (Xvfb), drawing into a framebuffer object of a fixed pixel size.
#include <memory>
#include <string>

#include "engine/render/gl/GlFramebuffer.h"
#include "engine/window/RenderSurface.h"

namespace engine {

class EglContext;
class Window;

class OffscreenSurface : public RenderSurface {
public:
    enum class Kind { Any, Egl, HiddenWindow };
    // Answers none (reasons in `why`) when no context of the kind asked for (Any: EGL first, then
    // a hidden window) can be made.
    static std::unique_ptr<OffscreenSurface> create(PixelSize size, std::string& why, Kind kind = Kind::Any);
    ~OffscreenSurface() override;

    PixelSize drawableSize() const override { return {framebuffer_.width(), framebuffer_.height()}; }
    unsigned framebuffer() const override { return framebuffer_.id(); }
    // Hands the frame's queued GL work to the driver. Nothing is shown, but without this a driver
    // like Mesa's keeps queuing the commands of every frame until the next read-back: the
    // process grows by megabytes a frame and each frame gets slower.
    void present() override;
    // "EGL surfaceless" or "hidden window".
    const std::string& kind() const { return kind_; }

private:
    OffscreenSurface() = default;
    // Declared before the framebuffer so that the framebuffer goes first, while its context lives.
    std::unique_ptr<EglContext> egl_;
    std::unique_ptr<Window> window_;
    GlFramebuffer framebuffer_;
    std::string kind_;
};

}  // namespace engine
