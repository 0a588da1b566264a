/*
 * Runs the GL side of a world's frame: the UI is laid out, the 3D view drawn, then the UI drawn
 * over it. init must succeed first, because the frame calls use the atlas and UI renderer it
 * makes. beginFrame stores the target and size that drawFrame and readPixels use later, and clears
 * drawn_, by which endFrame knows whether a frame still has to be drawn.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <chrono>

#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/time/World.h"

namespace engine {

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init() {
    atlas_ = std::make_unique<GlyphAtlas>();
    if (!scene_.init() || !ui_.init()) return false;
    // The UI renderer is built on the atlas and the batch, so both come before it.
    uiRenderer_ = std::make_unique<GlUiRenderer>(ui_, *atlas_);
    return true;
}

// The backend keeps a reference to this renderer, which must therefore outlive the attachment.
void GlRenderer::attach(World& world) { world.system<RenderSystem>().setBackend(std::make_unique<GlRenderBackend>(*this)); }

void GlRenderer::detach(World& world) {
    if (auto* rs = world.findSystem<RenderSystem>()) rs->setBackend(nullptr);
}

void GlRenderer::beginFrame(unsigned framebuffer, int width, int height) {
    framebuffer_ = framebuffer;
    width_ = width;
    height_ = height;
    drawCalls_ = triangles_ = sceneDrawCalls_ = 0;
    drawMs_ = 0;
    drawn_ = false;
    atlas_->beginFrame();
}

void GlRenderer::drawFrame(const RenderFrame& frame) {
    auto start = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    ui_.resetCounters();
    // The UI first: under a full-screen opaque panel (the shop) the 3D view is only cleared.
    uiRenderer_->build();
    // The hidden frame still goes through the scene renderer, so clearing, state changes and cache
    // eviction happen as usual.
    scene_.draw(uiRenderer_->hidesScene(width_, height_) ? hidden_ : frame, width_, height_);
    uiRenderer_->drawBuilt(width_, height_);
    sceneDrawCalls_ = scene_.drawCalls();
    drawCalls_ = scene_.drawCalls() + ui_.drawCalls();
    // Counts the 3D view alone, unlike drawCalls_, which includes the UI.
    triangles_ = scene_.triangles();
    drawn_ = true;
    drawMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::endFrame() {
    if (drawn_) return;
    RenderFrame empty;
    drawFrame(empty);
}

void GlRenderer::undrawnFrame() {
    atlas_->beginFrame();
    uiRenderer_->layOutTexts();
}

bool GlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    // Before the first beginFrame there is no size; the outputs are then left untouched.
    if (width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

}  // namespace engine
