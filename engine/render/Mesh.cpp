/*
 * Builds triangle meshes from shape formulas or from OBJ text, and derives bounds and normals for
 * them. Each shape function first adds vertices with finished normals to a Builder, then joins
 * them by index, because the Builder decides each triangle's winding from those normals. The OBJ
 * reader keeps the winding of its text instead, makes one vertex per distinct corner, and falls
 * back on recalculateNormals when normals are missing. Both paths rely on faceNormal for which
 * side of a triangle is the front, and both keep positions, normals and texture coordinates the
 * same length.
 */
#include "engine/render/Mesh.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/platform/StdCompat.h"  // std::from_chars for floating point

namespace engine {
namespace {
constexpr float kTau = 2.0f * math::kPi;

// Normal of the side a triangle shows: its corners run counter-clockwise seen from that side.
// The world is left-handed, hence the reversed cross product.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) { return glm::cross(c - a, b - a); }

// Builds a mesh triangle by triangle, turning each one to face the way its vertex normals point,
// so the procedural shapes cannot get their winding wrong.
struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // Appends to all three arrays together, so one index is valid in each of them, and returns
    // that index for use in tri, quad or grid.
    uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        return static_cast<uint32_t>(mesh->positions.size() - 1);
    }
    // The three vertices must already be added. If the face normal points against the sum of their
    // normals, swapping two corners reverses the winding, so callers may pass corners in either
    // direction.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh->positions;
        Vec3 f = faceNormal(p[a], p[b], p[c]);
        if (glm::dot(f, f) < 1e-14f) return;  // degenerate (pole of a sphere)
        const auto& n = mesh->normals;
        if (glm::dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, since the split runs along the
    // diagonal from a to c.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Rows of vertices (each `columns` long) joined into quads.
    void grid(uint32_t first, int rows, int columns) {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                // The vertices must lie row after row without gaps, starting at `first`. With
                // first 0 and 4 columns, r = 1 and c = 2 give i = 6, and the quad joins 6, 7, 11
                // and 10.
                uint32_t i = first + r * columns + c;
                quad(i, i + 1, i + columns + 1, i + columns);
            }
    }
    std::shared_ptr<Mesh> done(const char* name) {
        mesh->name = name;
        return mesh;
    }
};

// A flat disc of the given radius at height y facing `up` (+1) or down (-1).
void disc(Builder& b, float radius, float y, float up, int segments) {
    // The disc adds its own vertices even where a side wall already has a rim there. Sharing them
    // would blend the flat and side normals and round off the edge.
    uint32_t centre = b.add({0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = kTau * i / segments;
        Vec3 p{radius * std::cos(a), y, radius * std::sin(a)};
        uint32_t v = b.add(p, {0, up, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        // Each rim vertex after the first closes a triangle with the one before it. The loop runs
        // to i == segments, so the last rim vertex repeats the first position and completes the
        // circle.
        if (i > 0) b.tri(centre, v - 1, v);
    }
}
}  // namespace

// Transforms the centre and works out new half extents, which avoids moving all eight corners. `m`
// must be an affine placement, because the resulting w is dropped.
Bounds transformBounds(const Bounds& b, const Mat4& m) {
    Vec3 c = Vec3(m * Vec4(b.center(), 1));
    Vec3 h = b.size() * 0.5f, e(0);
    // Each column of `m` is where one box axis ends up, and absolute values add its reach whatever
    // its sign. A unit cube turned 45 degrees about Y gets a half width of 0.5 * 0.707 + 0.5 *
    // 0.707 = 0.707 in X.
    for (int i = 0; i < 3; ++i) e += glm::abs(Vec3(m[i]) * h[i]);
    return {c - e, c + e};
}

Bounds Mesh::bounds() const {
    if (boundsVersion_ == version() && boundsCount_ == positions.size()) return cachedBounds_;
    Bounds b;
    // The cache is filled before the empty check, so a mesh without vertices also gets a valid
    // entry: a zero-sized box at the origin.
    boundsVersion_ = version();
    boundsCount_ = positions.size();
    cachedBounds_ = b;
    if (positions.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box. Starting from the default
    // zeros, a mesh spanning 5 to 7 in X would report 0 to 7.
    b.min = b.max = positions[0];
    for (const Vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    cachedBounds_ = b;
    return b;
}

// Replaces every normal. Smoothing happens only between triangles that share an index; vertices at
// the same position with different indices keep separate normals. Every index must be below the
// vertex count.
void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised on purpose: the length of the cross product is twice the triangle's
        // area, which is what gives larger triangles more weight in the sums.
        Vec3 f = faceNormal(positions[a], positions[b], positions[c]);
        normals[a] += f;
        normals[b] += f;
        normals[c] += f;
    }
    for (Vec3& n : normals) {
        float len = glm::length(n);
        // A vertex that no triangle uses, or whose face normals cancel out, has no direction to
        // normalise; it gets straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    markChanged();
}

std::string Mesh::validate() const {
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    if (normals.size() != positions.size()) return "normal count differs from vertex count";
    if (uvs.size() != positions.size()) return "texture coordinate count differs from vertex count";
    // The counts were found equal above, so checking indices against the positions covers normals
    // and texture coordinates as well.
    for (uint32_t i : indices)
        if (i >= positions.size()) return "index " + std::to_string(i) + " is out of range";
    return "";
}

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    // For each face: its normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Each face gets four vertices of its own, 24 in all, so that normals stay flat and every face
    // carries the whole texture.
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        uint32_t first = 0;
        for (int k = 0; k < 4; ++k) {
            // k walks around the face: (-1,-1), (1,-1), (1,1), (-1,1). That is the outline order
            // quad needs.
            float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
            float sv = (k >= 2) ? 1.0f : -1.0f;
            uint32_t i = b.add((n + u * su + v * sv) * h, n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
            if (k == 0) first = i;
        }
        b.quad(first, first + 1, first + 2, first + 3);
    }
    return b.done("box");
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int segments) {
    segments = std::max(1, segments);
    Builder b;
    for (int r = 0; r <= segments; ++r)
        for (int c = 0; c <= segments; ++c) {
            float u = static_cast<float>(c) / segments, v = static_cast<float>(r) / segments;
            b.add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    b.grid(0, segments + 1, segments + 1);
    return b.done("plane");
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    Builder b;
    b.add({-width / 2, -height / 2, 0}, {0, 0, -1}, {0, 0});
    b.add({width / 2, -height / 2, 0}, {0, 0, -1}, {1, 0});
    b.add({width / 2, height / 2, 0}, {0, 0, -1}, {1, 1});
    b.add({-width / 2, height / 2, 0}, {0, 0, -1}, {0, 1});
    b.quad(0, 1, 2, 3);
    return b.done("quad");
}

// Each ring has segments + 1 vertices; the last repeats the first position but has u = 1 instead
// of 0, so the texture does not run backwards across the seam. At the poles a whole ring collapses
// to one point, and tri drops the triangle of each quad that has no area there.
std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        float phi = math::kPi * r / rings;  // from the top pole down
        for (int s = 0; s <= segments; ++s) {
            float theta = kTau * s / segments;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            b.add(n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    b.grid(0, rings + 1, segments + 1);
    return b.done("sphere");
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            float a = kTau * s / segments;
            Vec3 n{std::cos(a), 0, std::sin(a)};
            b.add({n.x * radius, row ? height / 2 : -height / 2, n.z * radius}, n, {static_cast<float>(s) / segments, static_cast<float>(row)});
        }
    b.grid(0, 2, segments + 1);
    disc(b, radius, height / 2, 1, segments);
    disc(b, radius, -height / 2, -1, segments);
    return b.done("cylinder");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    // The side runs inward by `radius` over `height`, so its perpendicular is (height, radius), or
    // (1, radius / height) once scaled. Radius 0.5 and height 1 give 0.5. The height must not be
    // zero.
    float slope = radius / height;  // the side's normal leans up by this much
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            // The tip has one vertex per side triangle, turned half a segment, so its normal
            // points midway between those of the two base corners below it. A single shared tip
            // vertex could not hold a different normal for each side.
            float a = kTau * (s + (row ? 0.5f : 0.0f)) / segments;
            Vec3 n = glm::normalize(Vec3(std::cos(a), slope, std::sin(a)));
            Vec3 p = row ? Vec3(0, height / 2, 0) : Vec3(std::cos(a) * radius, -height / 2, std::sin(a) * radius);
            b.add(p, n, {static_cast<float>(s) / segments, static_cast<float>(row)});
        }
    for (int s = 0; s < segments; ++s) b.tri(s, s + 1, segments + 1 + s);
    disc(b, radius, -height / 2, -1, segments);
    return b.done("cone");
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // With a height of at most twice the radius there is no straight part: the two middle rings
    // coincide, the triangles between them are dropped, and the shape is a sphere of the given
    // radius.
    float half = std::max(0.0f, height / 2 - radius);  // half length of the straight part
    Builder b;
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap)
        for (int r = 0; r <= capRings; ++r, ++rows) {
            // The upper cap covers angles 0 to 90 degrees and the lower one 90 to 180. The equator
            // ring is therefore made twice, at +half and -half, and the grid's quads between those
            // two rings form the straight wall.
            float phi = math::kPi * 0.5f * (cap + static_cast<float>(r) / capRings);
            float y = cap ? -half : half;
            for (int s = 0; s <= segments; ++s) {
                float theta = kTau * s / segments;
                Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                Vec3 p = n * radius + Vec3(0, y, 0);
                b.add(p, n, {static_cast<float>(s) / segments, 0.5f + p.y / std::max(height, 1e-6f)});
            }
        }
    b.grid(0, rows, segments + 1);
    return b.done("capsule");
}

namespace {
// OBJ reading over the text itself, without a stream per line: numbers are read as `>>` reads
// them (skip blanks, then the longest number there is, a leading '+' allowed).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The carriage return counts as a blank, so lines ending in CR LF read the same as lines ending in
// LF.
void skipBlanks(std::string_view s, size_t& pos) {
    while (pos < s.size() && isBlank(s[pos])) ++pos;
}

// Returns an empty view once the line has no more words, which is how the face loop knows it is
// done. The view points into the caller's text and copies nothing.
std::string_view nextWord(std::string_view s, size_t& pos) {
    skipBlanks(s, pos);
    size_t from = pos;
    while (pos < s.size() && !isBlank(s[pos])) ++pos;
    return s.substr(from, pos - from);
}

// Moves `pos` past the number only on success. Text directly after the number is left unread and
// is no error, so "2.5x" reads as 2.5.
template <class T> bool readNumber(std::string_view s, size_t& pos, T& out) {
    skipBlanks(s, pos);
    size_t at = pos;
    // from_chars rejects a leading '+', so it is skipped here. In "+-3" it is kept, which makes
    // the read fail instead of giving -3.
    if (at < s.size() && s[at] == '+' && at + 1 < s.size() && s[at + 1] != '-') ++at;
    auto [ptr, ec] = std::from_chars(s.data() + at, s.data() + s.size(), out);
    if (ec != std::errc()) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;  // `>>` reads no "inf" or "nan" either
    pos = static_cast<size_t>(ptr - s.data());
    return true;
}

// The resolved, zero-based position, texture and normal indices of a face corner, with -1 for a
// texture or normal index that was left out.
struct CornerKey {
    int p, t, n;
    bool operator==(const CornerKey&) const = default;
};
struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        // Going through uint32_t keeps a -1 from being sign-extended over the upper half of the
        // hash. Multiplying between fields makes their order count.
        uint64_t h = static_cast<uint32_t>(k.p);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.t);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.n);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
}  // namespace

std::shared_ptr<Mesh> Mesh::fromObj(const std::string& text, std::string* error) {
    // Every failure leaves through here: the partly built mesh is discarded and null returned.
    // `error` may be null, and it is not written to on success.
    auto fail = [&](int line, const std::string& what) -> std::shared_ptr<Mesh> {
        if (error) *error = "line " + std::to_string(line) + ": " + what;
        return nullptr;
    };
    std::vector<Vec3> v, vn;
    std::vector<Vec2> vt;
    auto mesh = std::make_shared<Mesh>();
    std::unordered_map<CornerKey, uint32_t, CornerHash> unique;
    bool anyNormal = false, allNormals = true;
    std::vector<uint32_t> corners;
    int lineNo = 0;
    // OBJ is written in the usual right-handed axes; mirroring X brings it into this world and
    // keeps the faces counter-clockwise seen from outside.
    auto resolve = [](int i, size_t count) { return i < 0 ? static_cast<int>(count) + i : i - 1; };
    const std::string_view all(text);
    size_t lineStart = 0;
    while (lineStart < all.size()) {
        size_t lineEnd = all.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = all.size();
        const std::string_view line = all.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNo;
        size_t pos = 0;
        const std::string_view tag = nextWord(line, pos);
        if (tag.empty() || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            Vec3 p;
            if (!readNumber(line, pos, p.x) || !readNumber(line, pos, p.y) || !readNumber(line, pos, p.z))
                return fail(lineNo, "expected three numbers");
            p.x = -p.x;
            (tag == "v" ? v : vn).push_back(p);
        } else if (tag == "vt") {
            Vec2 t;
            if (!readNumber(line, pos, t.x) || !readNumber(line, pos, t.y)) return fail(lineNo, "expected two numbers");
            vt.push_back(t);
        } else if (tag == "f") {
            corners.clear();
            for (std::string_view item = nextWord(line, pos); !item.empty(); item = nextWord(line, pos)) {
                int idx[3] = {0, 0, 0};
                size_t at = 0;
                // Splits a corner at its slashes: "3//5" gives 3, an empty part and 5. An empty
                // part leaves its index at 0, which below means "not given"; that is why a written
                // 0 has to be refused here.
                for (int k = 0; k < 3 && at <= item.size(); ++k) {
                    size_t slash = item.find('/', at);
                    std::string_view part = item.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
                    if (!part.empty()) {
                        size_t p = 0;
                        if (!readNumber(part, p, idx[k])) return fail(lineNo, "bad face index \"" + std::string(item) + "\"");
                        if (idx[k] == 0) return fail(lineNo, "face index 0");
                    }
                    if (slash == std::string_view::npos) break;
                    at = slash + 1;
                }
                // Indices count from 1, or back from the latest element when negative: with 8
                // vertices read so far, 1 becomes 0 and -1 becomes 7. Because the current count is
                // used, a face can refer only to elements on earlier lines.
                int pi = resolve(idx[0], v.size());
                int ti = idx[1] ? resolve(idx[1], vt.size()) : -1;
                int ni = idx[2] ? resolve(idx[2], vn.size()) : -1;
                if (idx[0] == 0 || pi < 0 || pi >= static_cast<int>(v.size())) return fail(lineNo, "vertex index out of range");
                if (idx[1] && (ti < 0 || ti >= static_cast<int>(vt.size()))) return fail(lineNo, "texture index out of range");
                if (idx[2] && (ni < 0 || ni >= static_cast<int>(vn.size()))) return fail(lineNo, "normal index out of range");
                // Corners with the same three indices share one vertex. The index offered is the
                // next free one, so the three arrays below must each grow by one whenever the key
                // is new.
                auto [it, added] = unique.try_emplace(CornerKey{pi, ti, ni}, static_cast<uint32_t>(mesh->positions.size()));
                if (added) {
                    mesh->positions.push_back(v[pi]);
                    mesh->uvs.push_back(ti >= 0 ? vt[ti] : Vec2(0));
                    mesh->normals.push_back(ni >= 0 ? glm::normalize(vn[ni]) : Vec3(0));
                    anyNormal = anyNormal || ni >= 0;
                    allNormals = allNormals && ni >= 0;
                }
                corners.push_back(it->second);
            }
            if (corners.size() < 3) return fail(lineNo, "a face needs at least three corners");
            // Fans the polygon out from its first corner: corners 0, 1, 2, 3 become triangles 0 1
            // 2 and 0 2 3, which keep the polygon's winding.
            for (size_t k = 1; k + 1 < corners.size(); ++k)
                mesh->indices.insert(mesh->indices.end(), {corners[0], corners[k], corners[k + 1]});
        }
    }
    if (mesh->indices.empty()) return fail(lineNo, "no faces");
    // A single corner without a normal causes all of them to be recomputed, including those the
    // text supplied, so zero placeholders never remain beside real normals.
    if (!anyNormal || !allNormals) mesh->recalculateNormals();
    return mesh;
}

}  // namespace engine
