/*
 * Copies meshes into OpenGL buffers and keeps them by mesh id. get() uploads when an entry is new
 * or its version differs from the mesh's, and stamps it with the frame; evict() uses that stamp to
 * drop idle entries. stream() bypasses the map and refills one shared set of buffers at each call.
 * The GL context must be current for uploads, eviction and destruction.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, m] : meshes_) release(m);
    release(stream_);
}

void GlMeshCache::release(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GlMesh{};
}

bool GlMeshCache::upload(GlMesh& gm, const Mesh& mesh, bool dynamic) {
    const size_t n = mesh.positions.size();
    if (n == 0 || mesh.indices.size() < 3) {
        // Existing buffers are kept, but a zero count makes get() answer null. The version is not
        // recorded, so get() comes here again on its next call, at little cost.
        gm.indexCount = 0;
        return false;
    }
    // Interleaved position, normal, uv; missing normals face up, missing uvs are zero.
    std::vector<float> data(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 8];
        Vec3 p = mesh.positions[i];
        Vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nr.x, d[4] = nr.y, d[5] = nr.z, d[6] = uv.x, d[7] = uv.y;
    }
    // Indices past the vertices would read outside the buffer; such triangles are left out.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Leftover indices that do not fill a triangle are dropped too. With 4 vertices, the indices 0
    // 1 2 0 2 9 3 keep only the first triangle, so indexCount is 3.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    if (!gm.vao) {
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ibo);
    }
    GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Must come before the index buffer is bound, because the vertex array records that binding.
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), usage);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment. A vertex is 32
    // bytes, with the normal at byte 12 and the uv at byte 24.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbinding keeps later index buffer binds from changing this vertex array.
    glBindVertexArray(0);
    gm.indexCount = static_cast<int>(indices.size());
    gm.version = mesh.version();
    return gm.indexCount > 0;
}

const GlMesh* GlMeshCache::get(const Mesh& mesh, long long frame) {
    // Makes an empty entry for a new id. Pointers to entries survive later insertions in an
    // unordered_map, so the result stays valid until evict() drops it.
    GlMesh& gm = meshes_[mesh.id()];
    gm.lastUsed = frame;
    if (!gm.vao || gm.version != mesh.version()) upload(gm, mesh, false);
    return gm.indexCount > 0 ? &gm : nullptr;
}

// The result describes the shared buffers, so it must be drawn before the next call replaces their
// contents.
const GlMesh* GlMeshCache::stream(const Mesh& mesh) {
    return upload(stream_, mesh, true) ? &stream_ : nullptr;
}

void GlMeshCache::evict(long long frame, long long idleFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With idleFrames 60 at frame 100, a mesh last used at frame 40 stays and one from frame
        // 39 goes.
        if (frame - it->second.lastUsed > idleFrames) {
            release(it->second);
            // erase() answers the next entry, so the loop must not step on as well.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
