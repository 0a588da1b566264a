/*
 * Hands a polyline to the frame as a LineItem and, separately, turns such a line into a
 * camera-facing band of triangles. collect() and worldBounds() both go through worldPoints(), so
 * they agree on where the line lies, whichever space its points are in. buildLineRibbon() uses no
 * renderer state: it takes world points and a viewer position, and its result fits that viewer
 * position only.
 */
#include "engine/render/LineRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

namespace engine {

FD_COMPONENT(LineRenderer);

void LineRenderer::visit(Fields& f) {
    Renderer::visit(f);
    f("points", points);
    f("width", width);
    f("color", color);
    f("useWorldSpace", useWorldSpace);
    f("loop", loop);
}

void LineRenderer::setPosition(int index, Vec3 p) {
    // An index outside the list is ignored; the list grows through setPositionCount() or
    // setPositions().
    if (index >= 0 && index < positionCount()) points[index] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? points[index] : Vec3(0);
}

std::vector<Vec3> LineRenderer::worldPoints() const {
    if (useWorldSpace) return points;
    Mat4 m = transform().localToWorld();
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) out.push_back(Vec3(m * Vec4(p, 1)));
    return out;
}

void LineRenderer::collect(RenderFrame& frame) const {
    if (points.size() < 2 || width <= 0) return;
    LineItem line;
    line.points = worldPoints();
    line.width = width;
    line.color = color;
    line.loop = loop;
    line.material = drawMaterial();
    line.layer = gameObject()->layer();
    line.sortingOrder = sortingOrder;
    line.renderer = const_cast<LineRenderer*>(this);
    frame.lines.push_back(std::move(line));
}

Bounds LineRenderer::worldBounds() const {
    // No points give a default Bounds, and w[0] below needs at least one.
    if (points.empty()) return {};
    auto w = worldPoints();
    Bounds b{w[0], w[0]};
    for (const Vec3& p : w) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // The band turns with the viewer, so half its width is added on all three axes.
    b.min -= Vec3(width * 0.5f);
    b.max += Vec3(width * 0.5f);
    return b;
}

std::shared_ptr<Mesh> buildLineRibbon(const std::vector<Vec3>& points, float width, Vec3 viewer, bool loop) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "line";
    size_t n = points.size();
    if (n < 2) return mesh;
    // A loop repeats its first point at the end, so that u can reach 1 there while the start keeps
    // u = 0.
    size_t count = loop ? n + 1 : n;
    for (size_t i = 0; i < count; ++i) {
        Vec3 p = points[i % n];
        // The direction at a point runs from its previous to its next neighbour, which shares the
        // bend between both segments. An open end uses itself as the missing neighbour; a loop
        // wraps, so its first and last pairs of vertices coincide.
        Vec3 prev = points[i == 0 ? (loop ? n - 1 : 0) : (i - 1) % n];
        Vec3 next = points[i + 1 < count ? (i + 1) % n : (loop ? 1 % n : n - 1)];
        Vec3 along = next - prev;
        if (glm::dot(along, along) < 1e-12f) along = Vec3(1, 0, 0);
        Vec3 toViewer = viewer - p;
        Vec3 side = glm::cross(glm::normalize(along), toViewer);
        // A line pointing straight at the viewer has no sideways direction, so world up is tried,
        // then plain X for a vertical line. Without these, normalize() would divide by zero.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(glm::normalize(along), Vec3(0, 1, 0));
        if (glm::dot(side, side) < 1e-12f) side = Vec3(1, 0, 0);
        side = glm::normalize(side) * (width * 0.5f);
        Vec3 facing = glm::dot(toViewer, toViewer) > 0 ? glm::normalize(toViewer) : Vec3(0, 1, 0);
        float u = count > 1 ? static_cast<float>(i) / (count - 1) : 0;
        mesh->positions.insert(mesh->positions.end(), {p - side, p + side});
        mesh->normals.insert(mesh->normals.end(), {facing, facing});
        mesh->uvs.insert(mesh->uvs.end(), {Vec2(u, 0), Vec2(u, 1)});
    }
    for (uint32_t i = 0; i + 1 < count; ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Wind each half toward the viewer.
        auto tri = [&](uint32_t x, uint32_t y, uint32_t z) {
            const auto& P = mesh->positions;
            // Reversed cross product for the left-handed world; a negative dot means the triangle
            // shows its back to the viewer.
            Vec3 f = glm::cross(P[z] - P[x], P[y] - P[x]);
            if (glm::dot(f, viewer - P[x]) < 0) std::swap(y, z);
            mesh->indices.insert(mesh->indices.end(), {x, y, z});
        };
        tri(a, b, d);
        tri(a, d, c);
    }
    return mesh;
}

}  // namespace engine
