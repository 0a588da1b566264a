/*
 * Opens an SDL window with an OpenGL ES 3.0 context and answers for its size, display and buffer
 * swap. open() fills a Window step by step and hands it out only when the context has passed its
 * check; on an early return the unique_ptr runs the destructor, which releases what was created so
 * far. The other methods pass window_ straight to SDL, so they rely on open() having set it.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The title bar's and task bar's picture. A missing or unreadable file leaves the system's.
void setIcon(SDL_Window* window, const std::string& path) {
    std::string error;
    std::shared_ptr<Texture> image = Texture::load(path, &error);
    if (!image) {
        Log::warning("[Window] No icon: " + error);
        return;
    }
    // Textures keep their rows from the bottom up; a surface wants them from the top down.
    const size_t row = static_cast<size_t>(image->width) * 4;
    // With three rows, row 0 takes source row 2, row 1 stays and row 2 takes source row 0. The
    // copy counts four bytes to a pixel.
    std::vector<uint8_t> topDown(image->pixels.size());
    for (int y = 0; y < image->height; ++y)
        std::copy_n(&image->pixels[static_cast<size_t>(image->height - 1 - y) * row], row, &topDown[static_cast<size_t>(y) * row]);
    // The surface borrows topDown's memory instead of copying it, so the vector has to outlive the
    // surface. RGBA32 means the bytes R, G, B, A in that order on any endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), image->width, image->height, 32,
                                                              static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::warning(std::string("[Window] No icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

}  // namespace

// Parses into locals and assigns both fields only at the end, so a refused text cannot change just
// one of them.
bool WindowSettings::parseSize(const std::string& text) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto a = std::from_chars(begin, begin + x, w);
    auto b = std::from_chars(begin + x + 1, end, h);
    // from_chars stops quietly at the first character it cannot use, so the pointer checks are
    // what refuse "540x960px" or "10x20x30". An empty side, as in "x960", and a number too large
    // for int are refused through ec.
    if (a.ec != std::errc() || a.ptr != begin + x || b.ec != std::errc() || b.ptr != end) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

std::unique_ptr<Window> Window::open(const WindowSettings& s) {
    // Before SDL opens the window, so that Windows hands us real pixels too.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");  // phones: the game is portrait
    // Video may still be up from an earlier window, since the destructor leaves it running; then
    // it is not started again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::warning(std::string("[Window] SDL video is unavailable: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                  s.height, flags);
    if (!w->window_) {
        Log::warning(std::string("[Window] Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (!s.iconPath.empty()) setIcon(w->window_, s.iconPath);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::warning(std::string("[Window] Cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    // epoxy answers the version as ten times the major number plus the minor, so 30 is 3.0. It
    // asks the current context, so this check has to follow SDL_GL_CreateContext.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        Log::warning("[Window] The GL context is not OpenGL ES 3.0 or later");
        return nullptr;
    }
    // Adaptive vsync first (tears instead of halving the rate on a late frame), then plain vsync.
    if (s.vsync) w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    // Pixels, not the points asked for: at a display scale of 2, a 540x960 window reports
    // 1080x1920.
    PixelSize d = w->drawableSize();
    Log::info("[Window] " + std::to_string(d.width) + "x" + std::to_string(d.height) + " pixels, " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (w->vsync_ ? ", vsync" : ", no vsync"));
    return w;
}

Window::~Window() {
    // The context goes before the window it was created for. Either may be null when open() gave
    // up halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL video stays up for the process: shutting it unloads the GL driver, stranding what the
    // driver allocated, and the next window would start it again.
}

PixelSize Window::drawableSize() const {
    PixelSize p;
    SDL_GL_GetDrawableSize(window_, &p.width, &p.height);
    return p;
}

PixelSize Window::size() const {
    PixelSize p;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void Window::present() { SDL_GL_SwapWindow(window_); }

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // mode is filled only when the call succeeds, so a failure must return before it is read.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Uses SDL's diagonal DPI; the horizontal and vertical values are not asked for.
float Window::dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

uint32_t Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace engine
