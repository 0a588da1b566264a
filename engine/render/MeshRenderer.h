#pragma once
// Draws a mesh with a material at its object's placement.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    void visit(Fields& f) override;
    void collect(RenderFrame& frame) const override;
    Bounds worldBounds() const override;

protected:
    // Mesh space to world: the object's placement, plus any deformation a subclass adds.
    virtual Mat4 meshToWorld() const;
};

}  // namespace engine
