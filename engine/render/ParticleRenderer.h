#pragma once
// Draws the particles of the ParticleSystem on its object: each one a soft round quad facing the
// camera, `size` across, in the particle's colour. Particles live in world space, so the quads do
// not follow the object after they are born.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleRenderer : public Renderer {
public:
    void collect(RenderFrame& frame) const override;
    Bounds worldBounds() const override;

private:
    mutable std::shared_ptr<Material> particleMaterial_;
};

}  // namespace engine
