#pragma once
// A mesh renderer for meshes that change shape: the mesh may be swapped or edited in place (call
// markChanged on it) and is stretched by meshScale in its own space before the object's placement.
#include "engine/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    Vec3 meshScale{1, 1, 1};

    void visit(Fields& f) override;
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh; }
    void setSharedMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
    // A new mesh with the shape as drawn, in the object's local space.
    std::shared_ptr<Mesh> bakeMesh() const;

protected:
    Mat4 meshToWorld() const override;
};

}  // namespace engine
