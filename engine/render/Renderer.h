#pragma once
// Base of everything drawn in the 3D world. A renderer points at a shared material; material()
// gives it its own copy (made on first use) so a change shows on this renderer only.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

struct RenderFrame;

class Renderer : public Component {
public:
    int sortingOrder = 0;  // among transparent things: lower draws first (further back)

    void visit(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The material as set (possibly shared with other renderers); never none for drawing:
    // an unset material draws with Material::defaultMaterial().
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: on first use a copy of the shared one replaces it here.
    const std::shared_ptr<Material>& material();
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    bool hasOwnMaterial() const { return ownMaterial_; }
    const std::shared_ptr<Material>& drawMaterial() const {
        return material_ ? material_ : Material::defaultMaterial();
    }

    // Adds what this renderer draws to the frame (world placement from its object).
    virtual void collect(RenderFrame& frame) const = 0;
    // Rough world bounds for culling; size zero when there is nothing to draw.
    virtual Bounds worldBounds() const = 0;

protected:
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;

private:
    friend class RenderSystem;
    int renderSlot_ = -1;  // place in the render system's list while enabled
};

}  // namespace engine
