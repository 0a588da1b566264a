/*
 * Runs the overlap, contact and ray functions on bare WorldShape values, with no world, objects or
 * components. Tables of placed shapes carry answers worked out by hand, and two tests with random
 * boxes compare answers instead: one against a separate corner and edge check written here, the
 * other between the shortcut for unturned boxes and the whole test. The box and sphere helpers
 * build the shapes from a position and full sizes. The random generators have fixed seeds, so a
 * failing case number can be met again with the same build.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/ShapeGeometry.h"

using namespace engine;

namespace {
WorldShape box(Vec3 pos, Vec3 size, Vec3 euler = {0, 0, 0}) {
    // The turn is applied before the move, so the box spins about its own centre and pos stays
    // that centre whatever the angles. Sizes are whole edge lengths: size 2 reaches 1 to either
    // side.
    Mat4 m = glm::translate(Mat4(1), pos) * glm::mat4_cast(math::fromEuler(euler));
    return WorldShape::box({0, 0, 0}, size, m);
}
WorldShape sphere(Vec3 pos, float r) { return WorldShape::sphere({0, 0, 0}, r, glm::translate(Mat4(1), pos)); }
}  // namespace

TEST(Geometry, OverlapTestsHandleRotationAndTreatTouchingAsApart) {
    // The near misses are chosen so that a bounds check alone would fail. The sphere at (1.6, 1.6)
    // with radius 0.8 has bounds reaching in to 0.8, but the box corner at (1, 1) is 0.849 away
    // from its centre. The turned box at x 2.3 reaches back to 0.886, inside the face at 1; at 2.5
    // it stops at 1.086.
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlap;
    } cases[] = {
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.5f, 0, 0}, 1), false},
        {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), false},
        {"spheres overlapping", sphere({0, 0, 0}, 1), sphere({1.9f, 0, 0}, 1), true},
        {"sphere near a box face", box({0, 0, 0}, {2, 2, 2}), sphere({1.9f, 0, 0}, 1), true},
        {"sphere off a box corner", box({0, 0, 0}, {2, 2, 2}), sphere({1.6f, 1.6f, 0}, 0.8f), false},
        // Turned 45 degrees, the box's corner reaches sqrt(2) along x.
        {"sphere at a rotated box's corner", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), sphere({2.2f, 0, 0}, 0.9f), true},
        {"sphere past a rotated box's corner", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), sphere({2.4f, 0, 0}, 0.9f), false},
        {"sphere inside a box", box({0, 0, 0}, {4, 4, 4}), sphere({0.5f, 0, 0}, 0.1f), true},
        {"boxes side by side", box({0, 0, 0}, {2, 2, 2}), box({2.5f, 0, 0}, {2, 2, 2}), false},
        {"boxes touching faces", box({0, 0, 0}, {2, 2, 2}), box({2, 0, 0}, {2, 2, 2}), false},
        {"boxes overlapping", box({0, 0, 0}, {2, 2, 2}), box({1.8f, 0.5f, 0}, {2, 2, 2}), true},
        {"rotated box reaching in", box({0, 0, 0}, {2, 2, 2}), box({2.3f, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
        {"rotated box just apart", box({0, 0, 0}, {2, 2, 2}), box({2.5f, 0, 0}, {2, 2, 2}, {0, 45, 0}), false},
        {"scaled box", WorldShape::box({0, 0, 0}, {1, 1, 1}, glm::scale(Mat4(1), Vec3(4, 1, 1))), sphere({1.9f, 0, 0}, 0.5f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlap) << c.what;
        // Mixed pairs come in either order, so the answer must not depend on which shape is first.
        EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
        ContactInfo info;
        EXPECT_EQ(shapesContact(c.a, c.b, info), c.overlap) << c.what;
        if (c.overlap) {
            EXPECT_GT(info.depth, 0) << c.what;
            EXPECT_NEAR(glm::length(info.normal), 1, 1e-4f) << c.what;
            // The normal points from b toward a.
            EXPECT_LT(glm::dot(info.normal, c.b.center - c.a.center), 1e-4f) << c.what;
        }
    }
}

namespace {
// Independent answer for two boxes: convex solids meet when a corner of one lies in the other or
// an edge of one passes through the other.
std::vector<Vec3> corners(const WorldShape& b) {
    // The bits of i pick the signs along the box's axes: bit 0 for x, bit 1 for y, bit 2 for z, so
    // i = 5 is +x, -y, +z. Corners whose numbers differ in one bit share an edge, which boxesMeet
    // relies on.
    std::vector<Vec3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(b.center + b.axis[0] * b.half.x * ((i & 1) ? 1.f : -1.f) + b.axis[1] * b.half.y * ((i & 2) ? 1.f : -1.f) +
                      b.axis[2] * b.half.z * ((i & 4) ? 1.f : -1.f));
    return out;
}
bool segmentMeetsBox(Vec3 p, Vec3 q, const WorldShape& b) {
    // Between t0 and t1 lies the part of the segment not yet cut away. Clipping it against the
    // box's three pairs of faces leaves something only if the segment meets the box; a segment
    // wholly inside keeps 0 to 1.
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        float o = glm::dot(p - b.center, b.axis[k]), d = glm::dot(q - p, b.axis[k]);
        // Nearly parallel to this pair of faces: dividing by d would blow up. The start alone
        // decides, being either outside for good or setting no limit on t.
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(o) > b.half[k]) return false;
            continue;
        }
        // With half size 1, o = -3 and d = 4, the segment enters at u = 0.5 and leaves at v = 1. A
        // negative d gives the two the other way round, hence the swap.
        float u = (-b.half[k] - o) / d, v = (b.half[k] - o) / d;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        // Equal ends pass, so bare touching counts as meeting here, unlike in shapesOverlap. The
        // test below drops such close cases before comparing.
        if (t0 > t1) return false;
    }
    return true;
}
bool boxesMeet(const WorldShape& a, const WorldShape& b) {
    // Both ways round are needed: an edge of one box can pierce a face of the other while none of
    // the other's edges touches the first.
    for (const WorldShape* s : {&a, &b}) {
        const WorldShape& o = s == &a ? b : a;
        auto c = corners(*s);
        // Going only from a clear bit to the set one visits the 12 edges once instead of twice.
        for (int i = 0; i < 8; ++i)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(i & bit) && segmentMeetsBox(c[i], c[i | bit], o)) return true;
    }
    return false;
}
}  // namespace

TEST(Geometry, BoxTestAgreesWithCornersAndEdgesForTurnedBoxes) {
    std::mt19937 rng(7);
    int apartButBoundsMeet = 0, checked = 0;
    for (int n = 0; n < 4000; ++n) {
        auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        Vec3 sa(r(0.3f, 3), r(0.3f, 3), r(0.3f, 3)), sb(r(0.3f, 3), r(0.3f, 3), r(0.3f, 3));
        Vec3 ea(r(0, 360), r(0, 360), r(0, 360)), eb(r(0, 360), r(0, 360), r(0, 360));
        Vec3 pb(r(-3, 3), r(-3, 3), r(-3, 3));
        // The real boxes lie between the shrunken and the grown pair. If even the shrunken ones
        // meet, the real ones do; if even the grown ones stay apart, so do the real ones. Where
        // the two disagree the case is skipped.
        bool small = boxesMeet(box({0, 0, 0}, sa * 0.98f, ea), box(pb, sb * 0.98f, eb));
        bool large = boxesMeet(box({0, 0, 0}, sa * 1.02f, ea), box(pb, sb * 1.02f, eb));
        if (small != large) continue;  // too close to call
        ++checked;
        WorldShape a = box({0, 0, 0}, sa, ea), b = box(pb, sb, eb);
        ASSERT_EQ(shapesOverlap(a, b), small) << "case " << n;
        if (!small && a.bounds().overlaps(b.bounds())) ++apartButBoundsMeet;
    }
    // Guards against the skip above quietly emptying the test: more than 3000 of the 4000 cases
    // must really be compared.
    EXPECT_GT(checked, 3000);
    EXPECT_GT(apartButBoundsMeet, 200);  // the hard cases: only a careful test tells them apart
}

TEST(Geometry, UnturnedBoxesTakeAShortcutThatGivesExactlyWhatTheWholeTestGives) {
    // Boxes along the world's axes, touching, overlapping, apart, some flat or tiny; each pair
    // once as placed (the shortcut) and once marked turned (the whole test).
    std::mt19937 rng(13);
    auto r = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // About one length in eight is zero, and one in eight of the rest is 1e-35, whose square is
    // too small for a float and becomes zero. The others are ordinary lengths from 0.1 to 3.
    auto size = [&] { return rng() % 8 == 0 ? 0.0f : (rng() % 8 == 0 ? 1e-35f : r(0.1f, 3)); };
    int overlapping = 0;
    for (int n = 0; n < 4000; ++n) {
        Vec3 sa(size(), size(), size()), sb(size(), size(), size());
        Vec3 pb = n % 4 == 0 ? (sa + sb) * 0.5f * Vec3(1, rng() % 2, 0) : Vec3(r(-3, 3), r(-3, 3), r(-3, 3));
        WorldShape a = box({0.5f, -0.25f, 2}, sa), b = box(pb, sb);
        // Without the mark on both boxes the shortcut would not be in play, and the whole test
        // would be compared with itself.
        ASSERT_TRUE(a.aligned && b.aligned);
        WorldShape ta = a, tb = b;
        // Only the mark is cleared on the copies; their geometry stays the same, so a difference
        // can come only from the path taken.
        ta.aligned = tb.aligned = false;
        ASSERT_EQ(shapesOverlap(a, b), shapesOverlap(ta, tb)) << "case " << n;
        ContactInfo quick, whole;
        bool hit = shapesContact(a, b, quick);
        ASSERT_EQ(hit, shapesContact(ta, tb, whole)) << "case " << n;
        if (!hit) continue;
        ++overlapping;
        // Compared exactly, with no tolerance: a change to the order of arithmetic in one path
        // alone can fail here.
        EXPECT_EQ(quick.normal, whole.normal) << "case " << n;
        EXPECT_EQ(quick.depth, whole.depth) << "case " << n;
        EXPECT_EQ(quick.point, whole.point) << "case " << n;
    }
    EXPECT_GT(overlapping, 150);
    // A turned box must not carry the mark, or it would be tested as if its faces lay along the
    // world's axes.
    EXPECT_FALSE(box({0, 0, 0}, {1, 1, 1}, {0, 30, 0}).aligned);
}

TEST(Geometry, ContactPointsAndNormalsSitWhereTheShapesMeet) {
    ContactInfo info;
    // The sphere reaches back to x 0.5 and the box's face is at 1, so the depth is 0.5 and the
    // point lies on the box's face.
    ASSERT_TRUE(shapesContact(box({0, 0, 0}, {2, 2, 2}), sphere({1.5f, 0, 0}, 1), info));
    EXPECT_NEAR(glm::distance(info.point, Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(info.normal, Vec3(-1, 0, 0)), 0, 1e-5f);  // from the sphere toward the box
    EXPECT_NEAR(info.depth, 0.5f, 1e-5f);

    // The lower box's top is at 1 and the upper one's bottom at 0.8: depth 0.2, with the point
    // halfway at 0.9. The faces overlap over a whole area, so only the height of the point is
    // checked.
    ASSERT_TRUE(shapesContact(box({0, 0, 0}, {2, 2, 2}), box({0, 1.8f, 0}, {2, 2, 2}), info));
    EXPECT_NEAR(glm::distance(info.normal, Vec3(0, -1, 0)), 0, 1e-5f);
    EXPECT_NEAR(info.depth, 0.2f, 1e-4f);
    EXPECT_NEAR(info.point.y, 0.9f, 1e-4f);

    // The surfaces on the line between the centres are at 1 and 0.5; the point is midway.
    ASSERT_TRUE(shapesContact(sphere({0, 0, 0}, 1), sphere({0, 0, 1.5f}, 1), info));
    EXPECT_NEAR(glm::distance(info.point, Vec3(0, 0, 0.75f)), 0, 1e-5f);
}

TEST(Geometry, RaysEnterTheNearestFaceWithinReach) {
    // Distances are world lengths: the camera ray goes 10 down and 10 forward, giving sqrt(200)
    // though its direction is not of unit length. A ray starting inside a shape does not hit it,
    // and a zero direction hits nothing.
    struct Case {
        const char* what;
        WorldShape shape;
        Ray ray;
        float maxDistance;
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"box ahead", box({0, 0, 5}, {2, 2, 2}), Ray({0, 0, 0}, {0, 0, 1}), 100, true, 4, {0, 0, -1}},
        {"box beyond reach", box({0, 0, 5}, {2, 2, 2}), Ray({0, 0, 0}, {0, 0, 1}), 3.9f, false, 0, {}},
        {"box behind", box({0, 0, -5}, {2, 2, 2}), Ray({0, 0, 0}, {0, 0, 1}), 100, false, 0, {}},
        {"box to the side", box({3, 0, 5}, {2, 2, 2}), Ray({0, 0, 0}, {0, 0, 1}), 100, false, 0, {}},
        {"from inside a box", box({0, 0, 0}, {2, 2, 2}), Ray({0, 0, 0}, {0, 0, 1}), 100, false, 0, {}},
        {"rotated box from above", box({0, 0, 0}, {2, 2, 2}, {0, 0, 45}), Ray({0, 10, 0}, {0, -1, 0}), 100, true,
         10 - std::sqrt(2.0f), {0, 0, 0}},
        {"ground from a camera", box({0, -0.5f, 0}, {100, 1, 100}), Ray({0, 10, -10}, {0, -1, 1}), 1000, true,
         std::sqrt(200.0f), {0, 1, 0}},
        {"sphere ahead", sphere({0, 0, 10}, 2), Ray({0, 0, 0}, {0, 0, 1}), 100, true, 8, {0, 0, -1}},
        {"from inside a sphere", sphere({0, 0, 0}, 2), Ray({0, 0, 0}, {0, 0, 1}), 100, false, 0, {}},
        {"sphere grazed", sphere({0, 3, 10}, 2), Ray({0, 0, 0}, {0, 0, 1}), 100, false, 0, {}},
        {"zero direction", sphere({0, 0, 10}, 2), Ray({0, 0, 0}, {0, 0, 0}), 100, false, 0, {}},
    };
    for (const Case& c : cases) {
        float d = -1;
        Vec3 n;
        ASSERT_EQ(raycastShape(c.shape, c.ray, c.maxDistance, d, n), c.hit) << c.what;
        if (!c.hit) continue;
        EXPECT_NEAR(d, c.distance, 1e-3f) << c.what;
        // A zero normal in the table means it is not checked: the ray onto the box turned 45
        // degrees lands on an edge, where either neighbouring face could supply it.
        if (glm::length(c.normal) > 0) EXPECT_NEAR(glm::distance(n, c.normal), 0, 1e-4f) << c.what;
        EXPECT_LT(glm::dot(n, c.ray.direction), 0) << c.what << ": the normal faces the ray";
    }
}
