/*
 * Turns the particles of the ParticleSystem on the same object into transparent draw items that
 * share one quad mesh and one material. World matrices are built from the camera's axes, so the
 * frame's camera must be filled in before collect() runs.
 */
#include "engine/render/ParticleRenderer.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

namespace engine {

FD_COMPONENT(ParticleRenderer);

namespace {
const std::shared_ptr<Mesh>& unitQuad() {
    static const std::shared_ptr<Mesh> q = Mesh::quad(1, 1);
    return q;
}
}  // namespace

void ParticleRenderer::collect(RenderFrame& frame) const {
    const ParticleSystem* system = getComponent<ParticleSystem>();
    if (!system || system->particles().empty() || !frame.camera.valid) return;
    // Made on first use from a clone, so the name, texture and transparency set here stay off the
    // material that drawMaterial() returned.
    if (!particleMaterial_) {
        particleMaterial_ = drawMaterial()->clone();
        particleMaterial_->name = "particles";
        particleMaterial_->texture = RenderSprite::builtin("circle")->texture;
        particleMaterial_->transparent = true;
    }
    // The camera's own axes turn every quad toward it.
    const Mat4 toWorld = glm::inverse(frame.camera.view);
    const Vec3 right = glm::normalize(Vec3(toWorld[0]));
    const Vec3 up = glm::normalize(Vec3(toWorld[1]));
    // The cross product gives a third axis that does not depend on which sign the view matrix uses
    // for depth.
    const Vec3 facing = glm::normalize(glm::cross(right, up));
    for (const Particle& p : system->particles()) {
        DrawItem item;
        item.mesh = unitQuad();
        item.material = particleMaterial_;
        // Columns are the quad's three axes and its centre: size 0.5 makes the 1 x 1 quad 0.5
        // across.
        item.world = Mat4(Vec4(right * p.size, 0), Vec4(up * p.size, 0), Vec4(facing, 0), Vec4(p.position, 1));
        item.tint = p.color;
        item.layer = gameObject()->layer();
        item.transparent = true;
        item.sortingOrder = sortingOrder;
        item.renderer = const_cast<ParticleRenderer*>(this);
        frame.items.push_back(std::move(item));
    }
}

Bounds ParticleRenderer::worldBounds() const {
    const ParticleSystem* system = getComponent<ParticleSystem>();
    if (!system || system->particles().empty()) return {};
    Vec3 lo(3.4e38f), hi(-3.4e38f);
    for (const Particle& p : system->particles()) {
        // Padding by the full size covers every orientation, as a quad's corner lies about 0.71 x
        // size from its centre.
        lo = glm::min(lo, p.position - Vec3(p.size));
        hi = glm::max(hi, p.position + Vec3(p.size));
    }
    return {lo, hi};
}

}  // namespace engine
