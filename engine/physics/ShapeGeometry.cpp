/*
 * Places boxes and spheres in the world from local dimensions and a matrix, then tells whether two
 * of them overlap, how they meet and where a ray enters one. Placement folds the matrix's scale
 * into half extents and radii and keeps the axes at unit length, so the tests need only the
 * WorldShape. Both pair queries go through dispatch(), which picks the test by the two kinds; a
 * null output asks for yes or no and skips the contact work. Nothing is kept between calls.
 */
#include "engine/physics/ShapeGeometry.h"

#include <cfloat>
#include <cmath>

namespace engine {
namespace {
// Projects onto the unit axes, so the result is in world lengths and compares directly with
// `half`. boxWorld() undoes it as long as the axes are perpendicular.
Vec3 boxLocal(const WorldShape& b, Vec3 p) {
    Vec3 d = p - b.center;
    return {glm::dot(d, b.axis[0]), glm::dot(d, b.axis[1]), glm::dot(d, b.axis[2])};
}

Vec3 boxWorld(const WorldShape& b, Vec3 l) { return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z; }

bool sphereSphere(const WorldShape& a, const WorldShape& b, ContactInfo* out) {
    Vec3 d = a.center - b.center;
    float r = a.radius + b.radius, d2 = glm::dot(d, d);
    // Compares squares to save the root on a miss. Radii 1 and 1 at distance 2 give 4 >= 4:
    // touching is no overlap.
    if (d2 >= r * r) return false;
    if (out) {
        float len = std::sqrt(d2);
        // Coinciding centres give no direction, so up stands in and nothing is divided by zero.
        out->normal = len > 1e-6f ? d / len : Vec3(0, 1, 0);
        out->depth = r - len;
        // The middle of the overlap: with radii 1 and 1 and centres 1.5 apart, depth is 0.5 and
        // the point lies 1 - 0.25 = 0.75 from b's centre.
        out->point = b.center + out->normal * (b.radius - out->depth * 0.5f);
    }
    return true;
}

// Box a, sphere s; the normal points from the box toward the sphere.
bool boxSphere(const WorldShape& box, const WorldShape& s, ContactInfo* out) {
    Vec3 l = boxLocal(box, s.center);
    // The box's nearest point to the sphere's centre. A centre inside is left unchanged by the
    // clamp, which makes d2 zero and selects the inside case below.
    Vec3 c = glm::clamp(l, -box.half, box.half);
    Vec3 d = l - c;
    float d2 = glm::dot(d, d);
    if (d2 >= s.radius * s.radius) return false;
    if (out) {
        if (d2 > 1e-12f) {
            float len = std::sqrt(d2);
            Vec3 nl = d / len;
            out->normal = glm::normalize(box.axis[0] * nl.x + box.axis[1] * nl.y + box.axis[2] * nl.z);
            out->depth = s.radius - len;
        } else {  // the centre is inside: leave through the nearest face
            // Room left to the nearer face on each axis. With half (1, 2, 3) and l = (0.5, 0, 0)
            // the gaps are 0.5, 2 and 3, so the normal is +axis[0] and the depth 0.5 + radius.
            Vec3 gap = box.half - glm::abs(l);
            int k = gap.x <= gap.y && gap.x <= gap.z ? 0 : (gap.y <= gap.z ? 1 : 2);
            out->normal = box.axis[k] * (l[k] >= 0 ? 1.0f : -1.0f);
            out->depth = gap[k] + s.radius;
        }
        out->point = boxWorld(box, c);
    }
    return true;
}

// Two boxes along the world's axes. The test below then comes down to its first three face
// axes, exactly: the other three are the same ones, and the edge crossings are either those
// axes again with more room, or none (parallel edges), so none of them separates or wins.
// Sizes too small for that room to show (below 1e-30) take the whole test.
bool alignedBoxBox(const WorldShape& a, const WorldShape& b, ContactInfo* out, bool& decided) {
    decided = false;
    // Written as a negated >= so that a NaN size also leaves `decided` false and goes to the whole
    // test.
    for (int i = 0; i < 3; ++i)
        if (!(a.half[i] + b.half[i] >= 1e-30f)) return false;
    decided = true;
    Vec3 t = b.center - a.center;
    float bestDepth = FLT_MAX;
    Vec3 bestAxis = a.axis[0];
    for (int i = 0; i < 3; ++i) {
        float depth = a.half[i] + b.half[i] - std::fabs(t[i]);
        // One axis with a gap, or with the faces just touching, is enough to keep the boxes apart.
        if (depth <= 0) return false;
        if (out && depth < bestDepth) {
            bestDepth = depth;
            bestAxis = a.axis[i] * (t[i] > 0 ? -1.0f : 1.0f);  // from b toward a
        }
    }
    if (out) {
        out->normal = bestAxis;
        out->depth = bestDepth;
        out->point = (a.closestPoint(b.center) + b.closestPoint(a.center)) * 0.5f;
    }
    return true;
}

// Separating-axis test of two oriented boxes (face axes of both, then the nine edge crossings).
bool boxBox(const WorldShape& a, const WorldShape& b, ContactInfo* out) {
    if (a.aligned && b.aligned) {
        bool decided;
        bool hit = alignedBoxBox(a, b, out, decided);
        if (decided) return hit;
    }
    // R holds b's axes as seen from a's frame; its entries are the cosines between the two sets of
    // axes, which project either box's extents onto the other's axes.
    float R[3][3], AbsR[3][3], AbsRe[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]);
            // Without the margin, dist, ra and rb would all be near zero for such a pair, and
            // rounding could report a gap between overlapping boxes.
            AbsRe[i][j] = AbsR[i][j] + 1e-6f;  // parallel edges make a near-zero cross product
        }
    Vec3 tw = b.center - a.center;
    Vec3 t{glm::dot(tw, a.axis[0]), glm::dot(tw, a.axis[1]), glm::dot(tw, a.axis[2])};
    float bestDepth = FLT_MAX;
    Vec3 bestAxis = a.axis[0];
    // Returns false when the axis separates the boxes, which ends the whole test. Edge crossings
    // come in unnormalised, so dist, ra and rb are all scaled by axisLen: a raw depth of 0.1 on an
    // axis of length 0.5 is a real depth of 0.2. The shallowest axis wins, and on a tie the
    // earlier one, so faces go before edges.
    auto consider = [&](float dist, float ra, float rb, Vec3 axisWorld, float axisLen) {
        float depth = ra + rb - std::fabs(dist);
        if (depth <= 0) return false;
        if (out && axisLen > 1e-6f && depth / axisLen < bestDepth) {
            bestDepth = depth / axisLen;
            bestAxis = axisWorld / axisLen * (dist > 0 ? -1.0f : 1.0f);  // from b toward a
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        // Half the length of b's shadow on a's axis i. A unit cube turned 45 degrees about another
        // axis gives 0.5 * 0.7071 * 2, about 0.707.
        float rb = b.half[0] * AbsR[i][0] + b.half[1] * AbsR[i][1] + b.half[2] * AbsR[i][2];
        if (!consider(t[i], a.half[i], rb, a.axis[i], 1)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * AbsR[0][j] + a.half[1] * AbsR[1][j] + a.half[2] * AbsR[2][j];
        float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (!consider(dist, ra, b.half[j], b.axis[j], 1)) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The crossing axis is perpendicular to a's axis i and b's axis j, so those extents
            // cast no shadow on it and only the other two of each box count.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * AbsRe[i2][j] + a.half[i2] * AbsRe[i1][j];
            float rb = b.half[j1] * AbsRe[i][j2] + b.half[j2] * AbsRe[i][j1];
            // The centre offset dotted with the cross product, worked out in a's frame, where a's
            // axis i has a single non-zero component.
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (!out) {  // a yes-or-no answer needs no axis
                if (ra + rb - std::fabs(dist) <= 0) return false;
                continue;
            }
            Vec3 axis = glm::cross(a.axis[i], b.axis[j]);
            if (!consider(dist, ra, rb, axis, glm::length(axis))) return false;
        }
    if (out) {
        out->normal = bestAxis;
        out->depth = bestDepth;
        // Halfway between the two boxes' points nearest to each other's centre.
        out->point = (a.closestPoint(b.center) + b.closestPoint(a.center)) * 0.5f;
    }
    return true;
}

bool dispatch(const WorldShape& a, const WorldShape& b, ContactInfo* out) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return sphereSphere(a, b, out);
    if (a.kind == K::Box && b.kind == K::Box) return boxBox(a, b, out);
    // boxSphere()'s normal runs from box to sphere, which here is from a to b, so it is flipped to
    // point toward a. With the sphere first, the order below already gives b toward a.
    if (a.kind == K::Box) return boxSphere(a, b, out) && (!out || (out->normal = -out->normal, true));
    return boxSphere(b, a, out);
}
}  // namespace

namespace {
// Each of the matrix's first three columns is a local axis times its scale; the length moves into
// `half`. Size 2 under a column of length 3 gives a half extent of 3. A negative size counts as
// its absolute value.
inline WorldShape placedBox(Vec3 localCenter, Vec3 size, const Mat4& m) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = Vec3(m * Vec4(localCenter, 1));
    for (int i = 0; i < 3; ++i) {
        Vec3 col(m[i]);
        float len2 = glm::dot(col, col);
        if (len2 == 1.0f) {  // unscaled: the root and the division would give it back unchanged
            s.axis[i] = col;
            s.half[i] = std::fabs(size[i]) * 0.5f;
            continue;
        }
        float len = std::sqrt(len2);
        // A column scaled to nothing has no direction to normalise; a world axis stands in so that
        // the axis keeps unit length.
        s.axis[i] = len > 1e-12f ? col / len : Vec3(i == 0, i == 1, i == 2);
        s.half[i] = std::fabs(size[i]) * 0.5f * len;
    }
    // Exact on purpose, since alignedBoxBox() measures along the world's axes without projecting.
    // Scaling alone keeps a box aligned, as (3, 0, 0) / 3 is (1, 0, 0); a mirrored axis does not.
    s.aligned = s.axis[0] == Vec3(1, 0, 0) && s.axis[1] == Vec3(0, 1, 0) && s.axis[2] == Vec3(0, 0, 1);
    return s;
}

inline WorldShape placedSphere(Vec3 localCenter, float radius, const Mat4& m) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = Vec3(m * Vec4(localCenter, 1));
    float scale = std::max(glm::length(Vec3(m[0])), std::max(glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))));
    s.radius = std::fabs(radius) * scale;
    return s;
}

inline Aabb boundsOf(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Sphere) return {s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
    // Sums each axis's reach along the world's axes. A cube of half 0.5 turned 45 degrees about y
    // reaches about 0.707 in x and z, and 0.5 in y.
    Vec3 e = glm::abs(s.axis[0]) * s.half.x + glm::abs(s.axis[1]) * s.half.y + glm::abs(s.axis[2]) * s.half.z;
    return {s.center - e, s.center + e};
}
}  // namespace

WorldShape WorldShape::box(Vec3 localCenter, Vec3 size, const Mat4& m) { return placedBox(localCenter, size, m); }

WorldShape WorldShape::sphere(Vec3 localCenter, float radius, const Mat4& m) { return placedSphere(localCenter, radius, m); }

void WorldShape::place(Kind kind, const float d[6], const Mat4& m, WorldShape& out, Aabb& bounds) {
    // Worked out in registers and stored once: the caller reads none of it back at once.
    const Vec3 c(d[0], d[1], d[2]);
    if (kind == Kind::Box && Vec3(m[0]) == Vec3(1, 0, 0) && Vec3(m[1]) == Vec3(0, 1, 0) && Vec3(m[2]) == Vec3(0, 0, 1)) {
        // Moved, neither turned nor scaled: what placedBox() and boundsOf() give, the long way.
        WorldShape s;
        s.kind = Kind::Box;
        s.center = c + Vec3(m[3]);
        for (int i = 0; i < 3; ++i) {
            s.axis[i] = Vec3(m[i]);
            s.half[i] = std::fabs(d[3 + i]) * 0.5f;
        }
        s.aligned = true;
        // With the world's axes, the half extents are already the reach that boundsOf() would sum
        // up.
        bounds = {s.center - s.half, s.center + s.half};
        out = s;
        return;
    }
    // A sphere reads only d[3], its radius; d[4] and d[5] are ignored.
    const WorldShape s = kind == Kind::Box ? placedBox(c, Vec3(d[3], d[4], d[5]), m) : placedSphere(c, d[3], m);
    bounds = boundsOf(s);
    out = s;
}

Aabb WorldShape::bounds() const { return boundsOf(*this); }

Vec3 WorldShape::closestPoint(Vec3 p) const {
    if (kind == Kind::Sphere) {
        Vec3 d = p - center;
        float len = glm::length(d);
        // The inside test comes first and also catches len = 0, so the division never sees a zero
        // length.
        return len <= radius ? p : center + d * (radius / len);
    }
    return boxWorld(*this, glm::clamp(boxLocal(*this, p), -half, half));
}

float WorldShape::distanceTo(Vec3 p) const { return glm::distance(p, closestPoint(p)); }

bool shapesOverlap(const WorldShape& a, const WorldShape& b) { return dispatch(a, b, nullptr); }
bool shapesContact(const WorldShape& a, const WorldShape& b, ContactInfo& out) { return dispatch(a, b, &out); }

// Expects a direction of unit length, as t is used as a distance. `distance` and `normal` are
// written only on a hit.
bool raycastShape(const WorldShape& s, const Ray& ray, float maxDistance, float& distance, Vec3& normal) {
    // Turns away a zero direction, which would otherwise have no meaningful entry point.
    if (glm::dot(ray.direction, ray.direction) < 0.5f) return false;
    if (s.kind == WorldShape::Kind::Sphere) {
        Vec3 m = ray.origin - s.center;
        float c = glm::dot(m, m) - s.radius * s.radius;
        if (c < 0) return false;  // starts inside
        float b = glm::dot(m, ray.direction);
        float disc = b * b - c;
        // b > 0 means the ray heads away from the centre, disc < 0 that its line passes the sphere
        // by. From 5 away, straight at radius 1: b = -5, c = 24, disc = 1, so t = 4.
        if (b > 0 || disc < 0) return false;
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return false;
        // Rounding can leave t just below zero for a start on the surface.
        distance = std::max(t, 0.0f);
        Vec3 p = ray.getPoint(distance) - s.center;
        normal = glm::length(p) > 1e-6f ? glm::normalize(p) : -ray.direction;
        return true;
    }
    // Slabs in the box's own frame.
    Vec3 o = boxLocal(s, ray.origin);
    Vec3 d{glm::dot(ray.direction, s.axis[0]), glm::dot(ray.direction, s.axis[1]), glm::dot(ray.direction, s.axis[2])};
    if (glm::all(glm::lessThanEqual(glm::abs(o), s.half))) return false;  // starts inside
    float tmin = 0, tmax = maxDistance;
    int hitAxis = -1;
    float hitSign = 1;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces either runs between them, and they set no limit, or
        // misses; dividing by d[k] would blow up.
        if (std::fabs(d[k]) < 1e-9f) {
            if (std::fabs(o[k]) > s.half[k]) return false;
            continue;
        }
        // Distances to the low and high faces. With o = 5, half = 1 and d = -1 they are 6 and 4;
        // the swap makes 4 the entry, through the high face, so the normal's sign turns positive.
        float t1 = (-s.half[k] - o[k]) / d[k], t2 = (s.half[k] - o[k]) / d[k];
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is inside the box only once it has entered all three slabs, so the latest entry
        // gives the distance and the face hit.
        if (t1 > tmin) {
            tmin = t1;
            hitAxis = k;
            hitSign = sign;
        }
        tmax = std::min(tmax, t2);
        // Leaves one slab before entering another: a miss. As tmax starts at maxDistance, entries
        // beyond it end here too.
        if (tmin > tmax) return false;
    }
    if (hitAxis < 0) return false;
    distance = tmin;
    normal = s.axis[hitAxis] * hitSign;
    return true;
}

}  // namespace engine
