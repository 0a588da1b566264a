#pragma once
// The desktop (and Android) window: SDL video, a resizable high-DPI window and an OpenGL ES 3.0
// context through SDL, its functions resolved by libepoxy.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/window/RenderSurface.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Fabric Dash";
    int width = 540, height = 960;  // in points; portrait like a phone
    bool fullscreen = false;
    bool hidden = false;            // a context without a visible window (offscreen work on a display)
    bool vsync = true;
    std::string iconPath;           // a PNG shown as the window's icon (none: the system's)

    // "WxH", both between 1 and 16384. Answers false (and leaves the settings) for anything else.
    bool parseSize(const std::string& text);
};

class Window : public RenderSurface {
public:
    // Opens the window and makes its GL context current. Answers none (and logs why) on failure.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    PixelSize drawableSize() const override;
    unsigned framebuffer() const override { return 0; }
    void present() override;
    bool vsync() const override { return vsync_; }

    // Size in points (what mouse coordinates are measured in).
    PixelSize size() const;
    // Refresh rate of the display the window is on, 0 when unknown.
    int refreshRate() const;
    // Dots per inch of the window's display, 0 when unknown.
    float dpi() const;
    uint32_t id() const;
    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace engine
