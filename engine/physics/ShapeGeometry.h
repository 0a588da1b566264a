#pragma once
// World-space geometry of contact shapes (oriented boxes and spheres) and the tests between them.
// Overlap tests are strict: shapes that only touch do not overlap. Queries (rays, overlap
// spheres) count touching as a hit.
#include <cmath>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

struct Aabb {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    // Every comparison made, without a branch for each (which one fails is hard to predict).
    bool overlaps(const Aabb& o) const {
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) & (min.z <= o.max.z) &
               (o.min.z <= max.z);
    }
};

struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind kind = Kind::Sphere;
    Vec3 center{0, 0, 0};
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vec3 half{0, 0, 0};                                // box: half extents along the axes
    float radius = 0;                                  // sphere
    bool aligned = false;                              // box: its axes are the world's

    // A box of `size` around the local point `localCenter`, placed by `m` (scale included).
    static WorldShape box(Vec3 localCenter, Vec3 size, const Mat4& m);
    // A sphere around `localCenter`; its radius grows with the largest scale of `m`.
    static WorldShape sphere(Vec3 localCenter, float radius, const Mat4& m);
    // As box() (dimensions: centre, then size) or sphere() (centre, then radius), written
    // straight into `out`, with its bounds.
    static void place(Kind kind, const float dimensions[6], const Mat4& m, WorldShape& out, Aabb& bounds);
    // A box placed by a matrix that neither turns nor scales (Transform::worldAxesPlain()) and
    // moves by `offset`: what place() gives for it, without reading the rest of the matrix.
    static void placeUpright(const float dimensions[6], Vec3 offset, WorldShape& out, Aabb& bounds) {
        out.kind = Kind::Box;
        out.center = Vec3(dimensions[0], dimensions[1], dimensions[2]) + offset;
        out.axis[0] = {1, 0, 0};
        out.axis[1] = {0, 1, 0};
        out.axis[2] = {0, 0, 1};
        out.half = {std::fabs(dimensions[3]) * 0.5f, std::fabs(dimensions[4]) * 0.5f, std::fabs(dimensions[5]) * 0.5f};
        out.radius = 0;
        out.aligned = true;
        bounds = {out.center - out.half, out.center + out.half};
    }

    Aabb bounds() const;
    Vec3 closestPoint(Vec3 p) const;  // p itself when inside
    float distanceTo(Vec3 p) const;   // 0 inside
};

// Where two overlapping shapes meet, seen from `a`: `normal` points from b toward a.
struct ContactInfo {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float depth = 0;
};

bool shapesOverlap(const WorldShape& a, const WorldShape& b);
// As shapesOverlap, and fills `out` when they do.
bool shapesContact(const WorldShape& a, const WorldShape& b, ContactInfo& out);
// Nearest entry of the ray within maxDistance; a ray that starts inside the shape does not hit it.
bool raycastShape(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, Vec3& normal);

}  // namespace engine
