#pragma once
// Draws the world's frames with OpenGL ES 3.0: the 3D view of the main camera, then the canvases
// over it. One per GL context, made after the context is current. attach() makes it the world's
// render backend; each world frame then draws into the target given to beginFrame().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlSceneRenderer.h"
#include "engine/render/gl/GlUiBatch.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace engine {

class World;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    // Compiles the shaders. Answers false (logged) when the driver refuses them.
    bool init();
    // Becomes the render backend of the world (until detach or the world ends).
    void attach(World& world);
    void detach(World& world);

    // Before the world's frame: where to draw and how large it is.
    void beginFrame(unsigned framebuffer, int width, int height);
    // The world's render step: the 3D view, then the UI.
    void drawFrame(const RenderFrame& frame);
    // After the world's frame: a frame the world did not draw (no render system) still shows its UI.
    void endFrame();
    // The render step of a world frame that is not drawn (instead of beginFrame, drawFrame and
    // endFrame): only the glyph atlas moves on, as drawing the frame's texts would move it.
    void undrawnFrame();
    // The target's pixels, rows bottom to top.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    int drawCalls() const { return drawCalls_; }
    // Those of the 3D view alone (none under a full-screen opaque panel).
    int sceneDrawCalls() const { return sceneDrawCalls_; }
    // Milliseconds this frame spent issuing the drawing (3D and UI).
    double drawMs() const { return drawMs_; }
    int triangles() const { return triangles_; }
    GlyphAtlas& atlas() { return *atlas_; }
    GlSceneRenderer& scene() { return scene_; }

private:
    std::unique_ptr<GlyphAtlas> atlas_;
    GlSceneRenderer scene_;
    GlUiBatch ui_;
    std::unique_ptr<GlUiRenderer> uiRenderer_;
    unsigned framebuffer_ = 0;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0, triangles_ = 0, sceneDrawCalls_ = 0;
    double drawMs_ = 0;
    bool drawn_ = false;
    RenderFrame hidden_;  // what is drawn of the 3D view under a full-screen panel: nothing
};

}  // namespace engine
