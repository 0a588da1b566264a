/*
 * Gathers UI polygons, in target pixels, into one batch and draws it when the image, clip or masks
 * change or the vertices run out. begin() sets the GL state and bindings the drawing relies on,
 * and end() draws what is left. Between beginMask() and endMask() polygons are recorded as a shape
 * instead, which is then counted into the stencil buffer. popMask() takes the latest shape out
 * again, so masks close in the reverse order of opening.
 */
#include "engine/render/gl/GlUiBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Maps pixels to clip space with the origin at the bottom left: on an 800 wide target x = 0 gives
// -1, 400 gives 0 and 800 gives 1.
const char* kVertex = R"(
uniform vec2 uScreen;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = aGlyph;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The glyph value picks the source: 0 image, 1 atlas coverage, 2 plain colour. Discarding
// near-transparent pixels also keeps them out of the stencil when a mask shape is drawn.
const char* kFragment = R"(
uniform sampler2D uImage;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vGlyph > 1.5) c = vColor;  // plain colour: samples nothing
    else if (vGlyph > 0.5) c = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
    else c = vColor * texture(uImage, vUv);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Keeps vertex indices within 16 bits: the highest is 65534.
constexpr size_t kMaxVertices = 65535;

}  // namespace

// Rounds each channel to the nearest byte, so 0.5 becomes 128, and puts red lowest. On a
// little-endian machine the bytes then lie in the r, g, b, a order the colour attribute reads.
uint32_t GlUiBatch::pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(math::clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

GlUiBatch::~GlUiBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool GlUiBatch::init() {
    if (!program_.build("ui", kVertex, kFragment)) return false;
    program_.use();
    glUniform1i(program_.uniform("uImage"), 0);
    glUniform1i(program_.uniform("uAtlas"), 1);
    const uint8_t white[4] = {255, 255, 255, 255};
    white_.create(1, 1, GlTexture::Format::Rgba8, white);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object remembers the index buffer bound while it is bound, as well as the
    // attribute pointers set below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(GlUiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlUiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlUiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GlUiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlUiVertex, glyph)));
    glBindVertexArray(0);
    return true;
}

void GlUiBatch::begin(int width, int height, GlyphAtlas* atlas) {
    width_ = width;
    height_ = height;
    atlas_ = atlas;
    image_ = nullptr;
    imageUsed_ = false;
    masks_.clear();
    recordingMask_ = false;
    clipped_ = false;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearStencil(0);
    // glClear obeys the stencil write mask and the scissor, so both are opened up before the
    // clear.
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), float(width), float(height));
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array object, and drawRaw() uploads to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

// Splits the polygon into a fan around its first vertex, so it should be convex: five corners give
// triangles 0 1 2, 0 2 3 and 0 3 4. Counts outside 3 to 64 are ignored.
void GlUiBatch::polygon(const GlUiVertex* v, int count, const GlTexture* image) {
    if (count < 3 || count > 64) return;
    // Without an image a vertex is plain colour (or a glyph): it samples no image texture, so it
    // joins whatever image the open batch has instead of breaking it.
    auto append = [&](std::vector<GlUiVertex>& out) {
        size_t first = out.size();
        out.insert(out.end(), v, v + count);
        if (!image)
            for (size_t i = first; i < out.size(); ++i)
                if (out[i].glyph < 0.5f) out[i].glyph = 2.0f;
    };
    if (recordingMask_) {
        Mask& m = masks_.back();
        auto base = static_cast<uint16_t>(m.vertices.size());
        // A mask shape has to stay in one piece for popMask(), so a polygon that would overflow it
        // is dropped rather than flushed.
        if (m.vertices.size() + count > kMaxVertices) return;
        append(m.vertices);
        for (int i = 1; i + 1 < count; ++i) m.indices.insert(m.indices.end(), {base, uint16_t(base + i), uint16_t(base + i + 1)});
        return;
    }
    // A batch of plain colour alone takes the next image it meets.
    if ((image && image != image_ && imageUsed_) || vertices_.size() + count > kMaxVertices) flush();
    if (image) {
        image_ = image;
        imageUsed_ = true;
    }
    // Taken after the possible flush, which restarts the numbering at 0.
    auto base = static_cast<uint16_t>(vertices_.size());
    append(vertices_);
    for (int i = 1; i + 1 < count; ++i) indices_.insert(indices_.end(), {base, uint16_t(base + i), uint16_t(base + i + 1)});
}

void GlUiBatch::quad(const Vec2 corners[4], const Vec2 uvs[4], Color color, const GlTexture* image, bool glyph) {
    uint32_t c = pack(color);
    GlUiVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], c, glyph ? 1.0f : 0.0f};
    polygon(v, 4, glyph ? nullptr : image);
}

// Replaces the contents of both buffers and draws at once, relying on the bindings made in
// begin(). Clip, stencil and textures are the caller's business.
void GlUiBatch::drawRaw(const GlUiVertex* v, size_t vertexCount, const uint16_t* i, size_t indexCount) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(GlUiVertex)), v, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), i, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

void GlUiBatch::flush() {
    if (indices_.empty()) return;
    if (atlas_) {
        // Glyphs rasterised since the last batch. The upload binds the atlas to the active unit,
        // so it goes first and the image is bound after it.
        atlas_->flush();
        atlas_->texture().bind(1);
    }
    (image_ ? image_ : &white_)->bind(0);
    drawRaw(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
    vertices_.clear();
    indices_.clear();
    // The next batch may now take a different image without another flush.
    imageUsed_ = false;
}

void GlUiBatch::setClip(const Vec4* rect) {
    bool on = rect != nullptr;
    if (on == clipped_ && (!on || *rect == clip_)) return;
    // Vertices already queued belong to the old clip and must be drawn before it changes.
    flush();
    clipped_ = on;
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    clip_ = *rect;
    glEnable(GL_SCISSOR_TEST);
    // Rounds outward so that partly covered pixels are kept: x 10.4 with width 20 covers 10 to 31,
    // a width of 21. A negative size becomes 0, since glScissor rejects negative ones.
    auto x0 = static_cast<GLint>(std::floor(rect->x)), y0 = static_cast<GLint>(std::floor(rect->y));
    auto x1 = static_cast<GLint>(std::ceil(rect->x + rect->z)), y1 = static_cast<GLint>(std::ceil(rect->y + rect->w));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlUiBatch::beginMask() {
    // Content queued so far is drawn under the outer masks before the new one counts as open.
    flush();
    masks_.emplace_back();
    recordingMask_ = true;
}

// Stencil value = number of open masks a pixel satisfies. Content passes where it equals the
// number of open masks.
void GlUiBatch::contentStencil() {
    // Drawing a mask shape turns colour writes off, so they come back before any content.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (masks_.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(masks_.size()), 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlUiBatch::drawShape(const Mask& m, bool markUp) {
    // Shape pixels that satisfy the masks below it move one level up or down.
    const auto depth = static_cast<GLint>(masks_.size()) - 1;
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Testing for an exact level means a pixel covered by two overlapping triangles moves only
    // once: after the first it no longer equals the level sought.
    auto pass = [&](const GlUiVertex* v, size_t nv, const uint16_t* i, size_t ni, bool up, GLint from) {
        glStencilFunc(GL_EQUAL, from, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, up ? GL_INCR : GL_DECR);
        drawRaw(v, nv, i, ni);
    };
    const float w = float(width_), h = float(height_);
    // Opaque: the fragment shader drops transparent pixels, which then would not mark the stencil.
    const uint32_t opaque = 0xFFFFFFFFu;
    const GlUiVertex screen[4] = {{{0, 0}, {0, 0}, opaque, 0}, {{w, 0}, {0, 0}, opaque, 0}, {{w, h}, {0, 0}, opaque, 0},
                                {{0, h}, {0, 0}, opaque, 0}};
    const uint16_t screenIdx[6] = {0, 1, 2, 0, 2, 3};
    if (!m.inverted) {
        if (markUp) pass(m.vertices.data(), m.vertices.size(), m.indices.data(), m.indices.size(), true, depth);
        else pass(m.vertices.data(), m.vertices.size(), m.indices.data(), m.indices.size(), false, depth + 1);
    } else if (markUp) {
        // Everything inside the masks below goes up, then the shape's pixels come back down.
        pass(screen, 4, screenIdx, 6, true, depth);
        pass(m.vertices.data(), m.vertices.size(), m.indices.data(), m.indices.size(), false, depth + 1);
    } else {
        // Mirrors the marking. With one inverted mask the shape's pixels are at 0 and the rest at
        // 1; raising the shape brings all to 1, then the full-screen pass returns all to 0.
        pass(m.vertices.data(), m.vertices.size(), m.indices.data(), m.indices.size(), true, depth);
        pass(screen, 4, screenIdx, 6, false, depth + 1);
    }
}

void GlUiBatch::endMask(bool inverted) {
    if (!recordingMask_) return;
    recordingMask_ = false;
    Mask& m = masks_.back();
    m.inverted = inverted;
    // The full-screen quad of an inverted mask samples the image unit, and white keeps its pixels
    // from being discarded.
    white_.bind(0);
    // An empty mask that is not inverted marks nothing, so no pixel reaches the new level and its
    // content stays hidden.
    if (!m.indices.empty() || inverted) drawShape(m, true);
    contentStencil();
}

void GlUiBatch::popMask() {
    if (masks_.empty()) return;
    if (recordingMask_) recordingMask_ = false;
    // Content inside the mask has to be drawn while the stencil still holds its level.
    flush();
    Mask& m = masks_.back();
    if (!m.indices.empty() || m.inverted) drawShape(m, false);
    // Only now, because drawShape() works out its level from the number of masks still open.
    masks_.pop_back();
    contentStencil();
}

void GlUiBatch::end() {
    // Comes first so that the last batch is still drawn with its clip and masks in force.
    flush();
    masks_.clear();  // the stencil is cleared at the next begin()
    recordingMask_ = false;
    clipped_ = false;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
