/*
 * Turns a RenderFrame into instanced draw calls. For a valid camera, buildBatches sorts the items
 * and fills instances_ and batches_, addLineInstances appends the lines' instances, and the whole
 * array is uploaded once before drawBatch reads it by offset. Opaque batches are drawn first, then
 * transparent ones, then lines. Cache lookups are stamped with frame_, and eviction waits until
 * the end of draw because batches hold pointers to cached meshes and textures.
 */
#include "engine/render/gl/GlSceneRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/LineRenderer.h"

namespace engine {
namespace {

// Counted in calls to draw, not in time, since frame_ advances once per call.
constexpr long long kIdleFrames = 300;  // GPU copies unused this long are dropped

// Locations 0 to 2 advance per vertex and 3 to 12 per instance. An attribute holds at most four
// floats, so the matrices arrive as columns. The numbers must agree with those in drawBatch and
// with the mesh's vertex array.
const char* kVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;
layout(location = 12) in vec4 iEmission;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv * iUvTransform.xy + iUvTransform.zw;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

// With the light straight on, the diffuse term is 1.25 / 1.25 * 0.7 = 0.7; side on it is 0.14, and
// it reaches zero only where the dot product is -0.25. Fog mixes by distance: with start 60, end
// 260 and density 0.7, a point 160 away gets 0.5 * 0.7 = 0.35 of the fog colour. The 0.001 floor
// avoids dividing by zero when start and end meet. Unlit drawing skips light and emission but
// still gets fog.
const char* kFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, density (0: no fog)
uniform float uLit;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 color = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // Wrapped diffuse keeps the shadow side soft, as a casual look wants; scaled so that a
        // face toward the light plus the ambient light stays within the material's colour.
        float diffuse = max((dot(n, uToLight) + 0.25) / 1.25, 0.0) * 0.7;
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float gloss = vEmission.a;
        float specular = gloss > 0.0 ? pow(max(dot(n, normalize(uToLight + toEye)), 0.0), mix(8.0, 96.0, gloss)) * gloss : 0.0;
        color = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular * 0.5 + vEmission.rgb;
    }
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// glm stores matrices by column, which is the order iModel0 to iModel3 expect.
void copyMat(float* dst, const Mat4& m) { std::memcpy(dst, glm::value_ptr(m), 16 * sizeof(float)); }

}  // namespace

GlSceneRenderer::~GlSceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool GlSceneRenderer::init() {
    if (!program_.build("scene", kVertex, kFragment)) return false;
    program_.use();
    // Sets the sampler to unit 0, the unit drawBatch binds to. The value stays with the program,
    // so once is enough.
    glUniform1i(program_.uniform("uTexture"), 0);
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

void GlSceneRenderer::setCommonUniforms(const RenderFrame& frame) {
    const CameraView& cam = frame.camera;
    program_.use();
    Mat4 vp = cam.projection * cam.view;
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    // The light's direction is the way it shines; the shader wants the way back to it. A zero
    // direction cannot be normalised.
    Vec3 toLight = -glm::normalize(frame.light.direction);
    glUniform3f(program_.uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    const Color& lc = frame.light.color;
    float k = frame.light.intensity;
    glUniform3f(program_.uniform("uLightColor"), lc.r * k, lc.g * k, lc.b * k);
    const Color& a = frame.light.ambient;
    glUniform3f(program_.uniform("uAmbient"), a.r, a.g, a.b);
    glUniform3f(program_.uniform("uCameraPosition"), cam.position.x, cam.position.y, cam.position.z);
    // Fog takes the clear colour, so distant things fade into the background.
    glUniform3f(program_.uniform("uFogColor"), cam.clearColor.r, cam.clearColor.g, cam.clearColor.b);
    glUniform3f(program_.uniform("uFog"), fog.start, fog.end, fog.enabled ? fog.density : 0.0f);
    glUniform1f(program_.uniform("uLit"), 1.0f);
}

// Writes one instance per drawable item and one batch per run of neighbours that can share a call.
// Three items of one mesh followed by two of another, all with one texture, give batches with
// first instance 0, count 3 and first instance 3, count 2.
void GlSceneRenderer::buildBatches(const RenderFrame& frame) {
    instances_.clear();
    batches_.clear();
    const auto& items = frame.items;
    // Opaque items in any order (the depth buffer sorts them): grouped by mesh, then texture.
    // Transparent ones stay in the order given, after all opaque ones.
    order_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) order_[i] = i;
    auto textureId = [&](const DrawItem& d) { return d.material && d.material->texture ? d.material->texture->id() : 0; };
    // Ties keep the given order, so one sort in place does what a stable one would.
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const DrawItem &x = items[a], &y = items[b];
        if (x.transparent != y.transparent) return !x.transparent;
        if (!x.transparent) {
            uint64_t mx = x.mesh ? x.mesh->id() : 0, my = y.mesh ? y.mesh->id() : 0;
            if (mx != my) return mx < my;
            const auto tx = textureId(x), ty = textureId(y);
            if (tx != ty) return tx < ty;
        }
        return a < b;
    });
    for (size_t k = 0; k < order_.size(); ++k) {
        const DrawItem& d = items[order_[k]];
        // Skipped items add no instance, which is why a batch starts at instances_.size() and not
        // at k.
        if (!d.mesh) continue;
        const GlMesh* mesh = meshes_.get(*d.mesh, frame_);
        if (!mesh) continue;
        const Material& m = d.material ? *d.material : *Material::defaultMaterial();
        const GlTexture* texture = &textures_.get(m.texture.get(), frame_);
        bool transparent = d.transparent;
        // The transparent flag must split batches too: the last opaque and first transparent item
        // may share mesh and texture, yet draw switches blending between batches.
        if (batches_.empty() || batches_.back().mesh != mesh || batches_.back().texture != texture ||
            batches_.back().transparent != transparent)
            batches_.push_back({mesh, texture, instances_.size(), 0, transparent});
        ++batches_.back().count;

        Instance in{};
        copyMat(in.model, d.world);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling: a
        // scale of (2, 1, 1) scales normals by (0.5, 1, 1).
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.world));
        std::memcpy(in.normal, glm::value_ptr(normal), 9 * sizeof(float));
        in.color[0] = m.color.r * d.tint.r;
        in.color[1] = m.color.g * d.tint.g;
        in.color[2] = m.color.b * d.tint.b;
        in.color[3] = m.color.a * d.tint.a;
        in.uvTransform[0] = m.textureScale.x;
        in.uvTransform[1] = m.textureScale.y;
        in.uvTransform[2] = m.textureOffset.x;
        in.uvTransform[3] = m.textureOffset.y;
        Color e = m.getColor("_EmissionColor", Color::black());
        in.emission[0] = e.r;
        in.emission[1] = e.g;
        in.emission[2] = e.b;
        // The shader uses this as a mix factor for the specular exponent, so it must stay within 0
        // to 1.
        in.emission[3] = math::clamp01(m.getFloat("_Glossiness", 0));
        instances_.push_back(in);
    }
}

void GlSceneRenderer::drawBatch(const Batch& b) {
    glBindVertexArray(b.mesh->vao);
    // glVertexAttribPointer records the buffer bound at that moment, so this must come before the
    // attributes are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    const size_t base = b.firstInstance * sizeof(Instance);
    auto attribute = [&](GLuint loc, GLint size, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
        // Advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    };
    for (GLuint c = 0; c < 4; ++c) attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c) attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    attribute(10, 4, offsetof(Instance, color));
    attribute(11, 4, offsetof(Instance, uvTransform));
    attribute(12, 4, offsetof(Instance, emission));
    b.texture->bind(0);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++drawCalls_;
    // 36 indices drawn 10 times count as 12 * 10 = 120 triangles.
    triangles_ += b.mesh->indexCount / 3 * static_cast<int>(b.count);
}

void GlSceneRenderer::draw(const RenderFrame& frame, int width, int height) {
    ++frame_;
    drawCalls_ = triangles_ = 0;
    const CameraView& cam = frame.camera;
    // The camera's rectangle of a screen of frame.screenSize, scaled to this target.
    float sx = frame.screenSize.x > 0 ? float(width) / frame.screenSize.x : 1.0f;
    float sy = frame.screenSize.y > 0 ? float(height) / frame.screenSize.y : 1.0f;
    // On a target 960 wide for a screen 1920 wide, sx is 0.5 and a viewport starting at 480 starts
    // at 240. Without a valid camera the whole target is cleared to black and nothing else is
    // drawn.
    Vec4 vp = cam.valid ? Vec4(cam.viewport.x * sx, cam.viewport.y * sy, cam.viewport.z * sx, cam.viewport.w * sy)
                        : Vec4(0, 0, width, height);
    glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    // glClear ignores the viewport, so the scissor confines it to the camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.z), GLsizei(vp.w));
    Color clear = cam.valid ? cam.clearColor : Color::black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear leaves depth alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (cam.valid) {
        buildBatches(frame);
        // Must come before the upload, which sends items and lines together.
        addLineInstances(frame);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                     GL_STREAM_DRAW);
        setCommonUniforms(frame);
        // Both faces: cards, planes and sprites are seen from either side.
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        bool blending = false;
        for (const Batch& b : batches_) {
            // Transparent batches all follow the opaque ones, so this switch happens at most once.
            // Depth writes stop so that transparent surfaces do not hide one another, while the
            // depth test still hides them behind opaque ones.
            if (b.transparent && !blending) {
                blending = true;
                glEnable(GL_BLEND);
                // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over
                // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            drawBatch(b);
        }
        drawLines(frame);
    }
    // Unbinding keeps later index buffer bindings from altering a cached mesh's vertex array.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    meshes_.evict(frame_, kIdleFrames);
    textures_.evict(frame_, kIdleFrames);
}

// Adds one instance for every line, even one drawLines will skip, so that line i is found at
// lineBase_ + i.
void GlSceneRenderer::addLineInstances(const RenderFrame& frame) {
    lineBase_ = instances_.size();
    glm::mat3 identity(1.0f);
    for (const LineItem& line : frame.lines) {
        const Material* m = line.material.get();
        Color c = line.color;
        if (m) c = {m->color.r * c.r, m->color.g * c.g, m->color.b * c.b, m->color.a * c.a};
        Instance in{};
        // An identity model matrix makes the shader take the ribbon's vertices as world positions.
        copyMat(in.model, Mat4(1.0f));
        std::memcpy(in.normal, glm::value_ptr(identity), 9 * sizeof(float));
        in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
        // Offset and emission stay zero from the initialiser.
        in.uvTransform[0] = in.uvTransform[1] = 1;
        instances_.push_back(in);
    }
}

void GlSceneRenderer::drawLines(const RenderFrame& frame) {
    if (frame.lines.empty()) return;
    // Set here as well because a frame without transparent batches has not turned blending on.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUniform1f(program_.uniform("uLit"), 0.0f);  // lines show their colour as it is
    for (size_t i = 0; i < frame.lines.size(); ++i) {
        const LineItem& line = frame.lines[i];
        if (line.points.size() < 2) continue;
        auto ribbon = buildLineRibbon(line.points, line.width, frame.camera.position, line.loop);
        // Every line goes through the same stream buffer, so each must be drawn before the next is
        // uploaded.
        const GlMesh* mesh = meshes_.stream(*ribbon);
        if (!mesh) continue;
        const Texture* texture = line.material ? line.material->texture.get() : nullptr;
        drawBatch({mesh, &textures_.get(texture, frame_), lineBase_ + i, 1, true});
    }
    glUniform1f(program_.uniform("uLit"), 1.0f);
}

}  // namespace engine
