#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

namespace engine {

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init() {
    atlas_ = std::make_unique<GlyphAtlas>();
    if (!ui_.init()) return false;
    uiRenderer_ = std::make_unique<GlUiRenderer>(ui_, *atlas_);
    return true;
}

void GlRenderer::beginFrame(unsigned framebuffer, int width, int height) {
    framebuffer_ = framebuffer;
    width_ = width;
    height_ = height;
    drawCalls_ = triangles_ = 0;
    ui_.resetCounters();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClearDepthf(1);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    atlas_->beginFrame();
}

void GlRenderer::endFrame(World& world) {
    uiRenderer_->render(world, width_, height_);
    drawCalls_ += ui_.drawCalls();
}

}  // namespace engine
