#pragma once
// Draws the world's frame with OpenGL ES 3.0: the 3D view of the main camera, then the canvases
// over it. One per GL context; made after the context is current.
#include <memory>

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

    // Before the world's frame: where to draw and how large it is.
    void beginFrame(unsigned framebuffer, int width, int height);
    // After the world's frame: draws the canvases over the 3D view.
    void endFrame(World& world);

    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }
    GlyphAtlas& atlas() { return *atlas_; }
    GlUiBatch& uiBatch() { return ui_; }

private:
    std::unique_ptr<GlyphAtlas> atlas_;
    GlUiBatch ui_;
    std::unique_ptr<GlUiRenderer> uiRenderer_;
    unsigned framebuffer_ = 0;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0, triangles_ = 0;
};

}  // namespace engine
