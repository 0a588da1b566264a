/*
 * Keeps the one shared query in a function-local static, created at first use, so it can be set
 * even during static initialisation.
 */
#include "engine/anim/ParticleCollision.h"

namespace engine {
namespace {
ParticleCollisionQuery& current() {
    static ParticleCollisionQuery q;
    return q;
}
}  // namespace

void ParticleCollision::setQuery(ParticleCollisionQuery query) { current() = std::move(query); }
const ParticleCollisionQuery& ParticleCollision::query() { return current(); }

}  // namespace engine
