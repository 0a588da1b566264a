/*
 * Steps the listed particle systems, then drops those gone or inactive, clearing listed_ so that
 * OnEnable can list them again.
 */
#include "engine/anim/ParticleSimulation.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSimulation::add(ParticleSystem& system) { systems_.emplace_back(&system); }

void ParticleSimulation::update() {
    float dt = Time::deltaTime();
    // Collision callbacks may enable more systems and grow the list: the fixed count leaves those
    // for the next update, and indexing survives reallocation.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* p = systems_[i].get();
        if (p && p->isActiveAndEnabled()) p->simulate(dt);
    }
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) {
        ParticleSystem* p = r.get();
        if (p && p->isActiveAndEnabled()) return false;
        if (p) p->listed_ = false;
        return true;
    });
}

}  // namespace engine
