#pragma once
// GPU copies of meshes, one vertex array per mesh id, uploaded again when the mesh's version
// moves on and dropped when the mesh has not been drawn for a while.
#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

struct GlMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint32_t version = 0;
    long long lastUsed = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded mesh (its vertex array binds positions 0, normals 1, uvs 2 and the indices);
    // none when the mesh has no triangles.
    const GlMesh* get(const Mesh& mesh, long long frame);
    // Uploads a mesh into a buffer reused every frame (lines, rebuilt each frame).
    const GlMesh* stream(const Mesh& mesh);
    // Drops meshes unused for `idleFrames` frames.
    void evict(long long frame, long long idleFrames);
    size_t size() const { return meshes_.size(); }

private:
    static bool upload(GlMesh& gm, const Mesh& mesh, bool dynamic);
    static void release(GlMesh& gm);
    std::unordered_map<uint64_t, GlMesh> meshes_;
    GlMesh stream_;
};

}  // namespace engine
