/*
 * Checks generated shapes, the OBJ reader, meshes loaded by name, and the bounds computed from
 * them. Two helpers carry the geometry checks: one compares each triangle's winding with its
 * vertex normals, the other tests that normals point away from the origin. The OBJ tests feed in
 * small texts and cover both the conversion to the left-handed world and the message for malformed
 * input. Meshes loaded by name come from a shared cache, so equal names must give the same
 * pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/App.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"

using namespace engine;

namespace {
// Every triangle must face the way its vertex normals point (counter-clockwise seen from the
// normal's side in this left-handed world), and normals must be unit length.
void expectConsistentWinding(const Mesh& m, const std::string& what) {
    // Validation comes first because the loops below use the indices without checking them. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(m.validate(), "") << what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // The edges are crossed in the order c - a, b - a to suit the winding used here. For a =
        // (0,0,0), b = (-1,0,0), c = (-1,1,0) the result is (0,0,1), so that triangle faces +Z.
        Vec3 face = glm::cross(c - a, b - a);
        // The three normals are summed because on a smooth surface each one may lean away from the
        // flat face; only their common direction has to agree.
        Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        ASSERT_GT(glm::dot(face, n), 0) << what << " triangle " << i / 3;
    }
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << what;
}

// Normals point away from the shape's centre line (outward), for closed convex shapes.
void expectOutward(const Mesh& m, const std::string& what) {
    // The position itself serves as the outward direction, which holds only for shapes centred on
    // the origin. The small negative tolerance allows for rounding where the two are
    // perpendicular.
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        ASSERT_GE(glm::dot(m.normals[i], p), -1e-4f) << what << " vertex " << i;
    }
}
}  // namespace

TEST(Mesh, ProceduralShapesAreClosedOutwardAndSizedAsAsked) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        // Full extent along x, y and z. A capsule's height includes its round ends, so radius 0.5
        // and height 2 give 1, 2, 1. The round shapes use 16 slices, a multiple of four, so
        // vertices can lie on both horizontal axes and reach the full width.
        Vec3 size;
        bool convex;
    } cases[] = {
        {"box", [] { return Mesh::box({2, 3, 4}); }, {2, 3, 4}, true},
        {"plane", [] { return Mesh::plane(10, 6, 4); }, {10, 0, 6}, false},
        {"quad", [] { return Mesh::quad(2, 1); }, {2, 1, 0}, false},
        {"sphere", [] { return Mesh::sphere(0.5f, 16, 12); }, {1, 1, 1}, true},
        {"cylinder", [] { return Mesh::cylinder(0.5f, 2, 16); }, {1, 2, 1}, true},
        {"cone", [] { return Mesh::cone(0.5f, 1, 16); }, {1, 1, 1}, true},
        {"capsule", [] { return Mesh::capsule(0.5f, 2, 16, 6); }, {1, 2, 1}, true},
    };
    for (const Case& c : cases) {
        auto m = c.make();
        ASSERT_TRUE(m) << c.name;
        EXPECT_GT(m->triangleCount(), 0) << c.name;
        expectConsistentWinding(*m, c.name);
        // Plane and quad are flat and enclose nothing, so they skip the outward check.
        if (c.convex) expectOutward(*m, c.name);
        Vec3 size = m->bounds().size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 1e-3f) << c.name << " axis " << k;
        EXPECT_NEAR(glm::length(m->bounds().center()), 0, 1e-3f) << c.name;
    }
    // The plane faces up, the quad faces a camera looking along +Z.
    EXPECT_EQ(Mesh::plane()->normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(Mesh::quad()->normals[0], Vec3(0, 0, -1));
}

// Negative indices count back from the latest vertex, so -4 is the first of the four. The four
// corners become two triangles that share vertices, and since the text has no normals, the reader
// computes them.
TEST(Mesh, ObjFacesAreFannedMirroredAndGivenNormals) {
    // A right-handed square facing +Z with a quad face and negative indices.
    const char* text =
        "# square\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "f -4/-4 -3/-3 -2/-2 -1/-1\n";
    std::string error;
    auto m = Mesh::fromObj(text, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->triangleCount(), 2);
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(m->positions[1], Vec3(-1, 0, 0));  // X mirrored into the left-handed world
    // The face still shows toward +Z (the viewer it faced in the file).
    for (const Vec3& n : m->normals) EXPECT_NEAR(n.z, 1.0f, 1e-5f);
    EXPECT_EQ(m->uvs[2], Vec2(1, 1));
    expectConsistentWinding(*m, "square");
}

// Covers a tab as separator, leading plus signs, an exponent, a number without a leading zero,
// trailing blanks and CRLF line ends. Only x changes sign, so the first vertex reads as -1.
TEST(Mesh, ObjNumbersReadAsWrittenWithSignsBlanksAndLineEnds) {
    const std::string text =
        "# exported\r\n"
        "v\t+1 0 0\r\n"
        "v  0 +1.5e0 0 \r\n"
        "v -0 0 .5   # trailing words are ignored\r\n"
        "f 1 +2 3\r\n";
    std::string error;
    auto m = Mesh::fromObj(text, &error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->positions[0], Vec3(-1, 0, 0));
    EXPECT_EQ(m->positions[1], Vec3(0, 1.5f, 0));
    EXPECT_EQ(m->positions[2], Vec3(0, 0, 0.5f));
}

// OBJ indices start at 1, so with three vertices index 4 is already out of range. Numbers must be
// finite and fit: 1e60 is too large for a float, and the eleven-digit index does not fit 32 bits.
// Comments and blank lines count as lines, and CRLF counts as one line end. A text without faces
// has no single line to blame, so its message carries no line number.
TEST(Mesh, MalformedObjIsRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: vertex index out of range"},
        {"v 0 0\n", "line 1: expected three numbers"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 x 3\n", "line 4: bad face index \"x\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "line 4: texture index out of range"},
        {"v 0 0 0\n", "no faces"},
        {"v inf 0 0\n", "line 1: expected three numbers"},
        {"v 1e60 0 0\n", "line 1: expected three numbers"},
        {"# c\r\n\r\nv 0 0 0\r\nvt 0 x\r\n", "line 4: expected two numbers"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999\n", "line 4: bad face index \"99999999999\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Mesh::fromObj(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Mesh, ContentMeshesLoadOutwardAndAreShared) {
    // Emptying the cache first makes the loads below start from the files.
    RenderAssets::clear();
    for (const char* ref : {"meshes/dress", "meshes/fabric"}) {
        std::string error;
        auto m = RenderAssets::mesh(ref, &error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->name, ref);
        expectConsistentWinding(*m, ref);
        EXPECT_EQ(RenderAssets::mesh(ref), m);  // loaded once
    }
    // The dress's side normals point away from its axis.
    auto dress = RenderAssets::mesh("meshes/dress");
    int outward = 0, sides = 0;
    for (size_t i = 0; i < dress->positions.size(); ++i) {
        Vec3 radial(dress->positions[i].x, 0, dress->positions[i].z);
        // Leaves out vertices within 0.05 of the axis, where the outward direction is unreliable,
        // and normals that point almost straight up or down, which do not belong to the sides.
        if (glm::length(radial) < 0.05f || std::fabs(dress->normals[i].y) > 0.9f) continue;
        ++sides;
        outward += glm::dot(radial, dress->normals[i]) > 0;
    }
    // Without this minimum the next check would also pass if every vertex had been skipped.
    EXPECT_GT(sides, 100);
    EXPECT_EQ(outward, sides);
    EXPECT_EQ(RenderAssets::mesh("box"), RenderAssets::mesh("box"));
}

// A reference that climbs out of the content folder or starts at the root is refused because of
// its path, with a different message from that for a file that is not there.
TEST(Mesh, BadMeshReferencesAreRefused) {
    struct Case {
        const char* ref;
        const char* expected;
    } cases[] = {
        {"meshes/nothing", "cannot open"},
        {"../secrets", "not a path inside the content folder"},
        {"/etc/passwd", "not a path inside the content folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(RenderAssets::mesh(c.ref, &error), nullptr) << c.ref;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.ref << ": " << error;
    }
}

TEST(Mesh, TransformedBoundsEncloseTheRotatedShape) {
    Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // The rotation is applied first and the translation second, so the box turns about its own
    // centre and then moves to x = 10. Turned by 45 degrees, a unit square is as wide as its
    // diagonal, about 1.414, while the height stays 1.
    Mat4 m = glm::translate(Mat4(1), Vec3(10, 0, 0)) * glm::mat4_cast(math::fromEuler({0, 45, 0}));
    Bounds b = transformBounds(unit, m);
    EXPECT_NEAR(b.center().x, 10, 1e-5f);
    EXPECT_NEAR(b.size().x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.size().y, 1, 1e-5f);
}

TEST(Mesh, BoundsFollowAnEditOnceItIsMarked) {
    auto m = Mesh::box();
    EXPECT_NEAR(m->bounds().max.x, 0.5f, 1e-6f);
    for (Vec3& p : m->positions) p.x *= 4;
    // The bounds were already computed once, so an edit in place has to be marked before they
    // follow it: 0.5 times 4 gives 2. A change in the number of positions is noticed without a
    // mark.
    m->markChanged();
    EXPECT_NEAR(m->bounds().max.x, 2.0f, 1e-6f);
    m->positions.push_back({0, 9, 0});  // grown without a mark: still seen
    EXPECT_NEAR(m->bounds().max.y, 9.0f, 1e-6f);
}
