/*
 * Tries to create the surface directly; if that fails and DISPLAY is unset or empty, gets one from
 * XvfbServer, sets it for the whole process and tries once more.
 */
#include "window/GlTestContext.h"

#include <cstdlib>

#include "window/XvfbServer.h"

GlTestContext::GlTestContext(engine::PixelSize size) {
    surface_ = engine::OffscreenSurface::create(size, why_);
    if (surface_) return;
    const char* current = std::getenv("DISPLAY");
    if (current && *current) return;
    std::string xvfbWhy;
    std::string display = XvfbServer::display(xvfbWhy);
    if (display.empty()) {
        why_ += "; " + xvfbWhy;
        return;
    }
    setenv("DISPLAY", display.c_str(), 1);
    surface_ = engine::OffscreenSurface::create(size, why_);
}
