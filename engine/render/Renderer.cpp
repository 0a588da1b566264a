/*
 * Ties a renderer's enabled state to its registration in the RenderSystem and manages the switch
 * from a shared material to a private copy.
 */
#include "engine/render/Renderer.h"

#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/World.h"

namespace engine {

void Renderer::visit(Fields& f) {
    f("material", material_);
    f("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() { World::current().system<RenderSystem>().addRenderer(*this); }
void Renderer::OnDisable() { World::current().system<RenderSystem>().removeRenderer(*this); }

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    // The copy is made once and returned from then on, until setSharedMaterial() clears the flag.
    // With no material set, the default one is cloned, so the default itself is not edited through
    // here.
    if (!ownMaterial_) {
        material_ = drawMaterial()->clone();
        ownMaterial_ = true;
    }
    return material_;
}

}  // namespace engine
