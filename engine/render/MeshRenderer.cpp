/*
 * Queues one draw item per collect() call for a mesh at its object's transform, and reports the
 * matching world bounds. Both go through the virtual meshToWorld(), so a subclass that overrides
 * it moves the drawing and the bounds together.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/GameObject.h"

namespace engine {

FD_COMPONENT(MeshRenderer);

void MeshRenderer::visit(Fields& f) {
    Renderer::visit(f);
    f("mesh", mesh);
}

Mat4 MeshRenderer::meshToWorld() const { return transform().localToWorld(); }

void MeshRenderer::collect(RenderFrame& frame) const {
    if (!mesh || mesh->indices.empty()) return;
    DrawItem item;
    item.mesh = mesh;
    item.material = drawMaterial();
    item.world = meshToWorld();
    item.layer = gameObject()->layer();
    // Read from the chosen material, so item.material has to be set first.
    item.transparent = item.material->isTransparent();
    item.sortingOrder = sortingOrder;
    item.renderer = const_cast<MeshRenderer*>(this);
    frame.items.push_back(std::move(item));
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh || mesh->positions.empty()) return {};
    return transformBounds(mesh->bounds(), meshToWorld());
}

}  // namespace engine
