#pragma once
// Draws a polyline through `points` (world space, or the object's local space when
// useWorldSpace is off) as a band `width` wide facing the camera, tinted by `color`.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first

    void visit(Fields& f) override;
    void collect(RenderFrame& frame) const override;
    Bounds worldBounds() const override;

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(std::max(0, n)); }
    void setPositions(const std::vector<Vec3>& p) { points = p; }
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    std::vector<Vec3> worldPoints() const;
};

// Band of triangles along a polyline, facing `viewer`, for backends that draw lines as meshes.
std::shared_ptr<Mesh> buildLineRibbon(const std::vector<Vec3>& points, float width, Vec3 viewer, bool loop = false);

}  // namespace engine
