/*
 * Builds a render target without a visible window: it first obtains a GL context, from EGL or a
 * small hidden window, and then sizes a framebuffer on it. Frames are drawn into that framebuffer,
 * so the window's own size does not matter.
 */
#include "engine/window/OffscreenSurface.h"

#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/window/EglContext.h"
#include "engine/window/Window.h"

namespace engine {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(PixelSize size, std::string& why, Kind kind) {
    std::unique_ptr<OffscreenSurface> s(new OffscreenSurface());
    std::string eglWhy = "EGL not asked for";
    if (kind != Kind::HiddenWindow) s->egl_ = EglContext::create(eglWhy);
    if (s->egl_) {
        s->kind_ = "EGL surfaceless";
    } else if (kind == Kind::Egl) {
        why = eglWhy;
        return nullptr;
    } else {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display.
        if ((display && *display) || (wayland && *wayland)) {
            WindowSettings ws;
            ws.hidden = true;
            ws.vsync = false;
            ws.width = 64;
            ws.height = 64;
            s->window_ = Window::open(ws);
        }
        if (!s->window_) {
            why = eglWhy + "; no display for a hidden window";
            return nullptr;
        }
        s->kind_ = "hidden window";
    }
    // Comes last because creating GL objects needs the current context obtained above.
    if (!s->framebuffer_.resize(size.width, size.height)) {
        why = "the offscreen framebuffer of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
              " is not supported";
        return nullptr;
    }
    return s;
}

// Defined here, where EglContext and Window are complete types, as their unique_ptr members
// require.
OffscreenSurface::~OffscreenSurface() = default;

void OffscreenSurface::present() { glFinish(); }

}  // namespace engine
