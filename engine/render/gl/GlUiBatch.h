#pragma once
// Batches 2D triangles in screen pixels (origin bottom-left) into as few draw calls as possible:
// one call per run of geometry that shares an image texture. Glyphs come from the glyph atlas on
// a second texture unit and plain colour samples no texture, so text, flat shapes and images of
// one sprite interleave without breaking the batch.
// Stencil masks: geometry drawn between beginMask() and endMask() marks the stencil only; what
// follows is drawn inside (or, inverted, outside) every open mask until popMask().
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/render/gl/GlyphAtlas.h"

namespace engine {

struct GlUiVertex {
    Vec2 position;
    Vec2 uv;
    uint32_t color;  // RGBA8, straight alpha
    float glyph;     // 1: coverage from the glyph atlas; 0: the image texture; 2: plain colour
};

class GlUiBatch {
public:
    GlUiBatch() = default;
    ~GlUiBatch();
    GlUiBatch(const GlUiBatch&) = delete;
    GlUiBatch& operator=(const GlUiBatch&) = delete;

    bool init();
    // Starts the 2D pass over a target of this size; glyph quads sample `atlas` (may be none).
    void begin(int width, int height, GlyphAtlas* atlas);
    // A convex polygon (fan from the first vertex), 3 to 64 vertices. image: null draws white.
    void polygon(const GlUiVertex* vertices, int count, const GlTexture* image);
    // Quad with corners bottom-left, bottom-right, top-right, top-left.
    void quad(const Vec2 corners[4], const Vec2 uvs[4], Color color, const GlTexture* image, bool glyph = false);
    // Geometry until endMask() writes the stencil instead of colour.
    void beginMask();
    // Closes the mask shape; later geometry is clipped to it (inverted: to what lies outside it).
    void endMask(bool inverted = false);
    // Removes the last mask, drawing its shape again to undo its stencil marks.
    void popMask();
    // Clips what follows to a screen rectangle (none: no clip).
    void setClip(const Vec4* rect);
    // Draws what is pending and restores the state a 3D pass expects.
    void end();
    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }
    static uint32_t pack(Color c);

private:
    struct Mask {
        std::vector<GlUiVertex> vertices;
        std::vector<uint16_t> indices;
        bool inverted = false;
    };
    void flush();
    void contentStencil();
    void drawShape(const Mask& m, bool markUp);
    void drawRaw(const GlUiVertex* v, size_t vertexCount, const uint16_t* i, size_t indexCount);

    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    GlTexture white_;
    GlyphAtlas* atlas_ = nullptr;
    const GlTexture* image_ = nullptr;
    bool imageUsed_ = false;  // the pending batch holds geometry that samples image_
    std::vector<GlUiVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Mask> masks_;
    bool recordingMask_ = false;
    bool clipped_ = false;
    Vec4 clip_{0, 0, 0, 0};
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
