#pragma once
// Triangle mesh: positions, normals, texture coordinates and indices (three per triangle, counter-
// clockwise seen from outside in a left-handed world: +X right, +Y up, +Z forward).
// Meshes are shared (std::shared_ptr); change one in place and call markChanged().
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Resource.h"

namespace engine {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// Axis-aligned bounds of `b` after the placement `m`.
Bounds transformBounds(const Bounds& b, const Mat4& m);

class Mesh : public Resource {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;   // one per position
    std::vector<Vec2> uvs;       // one per position
    std::vector<uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Kept until the mesh is marked changed (renderers ask for it every frame).
    Bounds bounds() const;
    // Normals from the triangles (area-weighted, shared vertices smoothed).
    void recalculateNormals();
    // Empty string when the mesh is well formed, otherwise what is wrong with it.
    std::string validate() const;

    // Procedural shapes, centred on the origin, unit sized unless told otherwise.
    static std::shared_ptr<Mesh> box(Vec3 size = {1, 1, 1});
    // Flat on XZ, facing +Y.
    static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10, int segments = 1);
    // Flat on XY, facing -Z (toward a camera looking along +Z): sprites and markers.
    static std::shared_ptr<Mesh> quad(float width = 1, float height = 1);
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y, from -height/2 to +height/2.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 24);
    // Along Y, total height including both caps.
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);

    // Wavefront OBJ text (v, vt, vn, f with polygons fanned into triangles; negative indices
    // allowed; other statements ignored). Answers none and sets `error` on malformed input.
    static std::shared_ptr<Mesh> fromObj(const std::string& text, std::string* error = nullptr);

private:
    mutable Bounds cachedBounds_;
    mutable uint32_t boundsVersion_ = 0;  // version the cached bounds belong to; 0: none
    mutable size_t boundsCount_ = 0;      // and its vertex count, for edits not marked
};

}  // namespace engine
