/*
 * Forwards drawing and pixel reads to a GlRenderer held by reference, which must therefore outlive
 * this backend.
 */
#include "engine/render/gl/GlRenderBackend.h"

#include "engine/render/gl/GlRenderer.h"

namespace engine {

void GlRenderBackend::draw(const RenderFrame& frame) { renderer_.drawFrame(frame); }

void GlRenderBackend::undrawnFrame() { renderer_.undrawnFrame(); }

bool GlRenderBackend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return renderer_.readPixels(rgba, width, height);
}

}  // namespace engine
