/*
 * Applies meshScale in the mesh's own space, either as part of the draw matrix or baked into the
 * vertices of a copy.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"

namespace engine {

FD_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::visit(Fields& f) {
    MeshRenderer::visit(f);
    f("meshScale", meshScale);
}

// glm::scale multiplies on the right, so vertices are stretched before the object's placement
// turns and moves them.
Mat4 SkinnedMeshRenderer::meshToWorld() const { return glm::scale(transform().localToWorld(), meshScale); }

std::shared_ptr<Mesh> SkinnedMeshRenderer::bakeMesh() const {
    auto baked = std::make_shared<Mesh>();
    // Without a mesh the caller gets an empty one, not null.
    if (!mesh) return baked;
    *baked = *mesh;
    for (Vec3& p : baked->positions) p *= meshScale;
    // An uneven scale tilts the surfaces, so the copied normals would no longer fit.
    baked->recalculateNormals();
    return baked;
}

}  // namespace engine
