#pragma once
// How particles find contact shapes: the physics module sets a query that answers whether a
// segment meets a shape on the given layers and where. Without a query particles pass through.
#include <cstdint>
#include <functional>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct ParticleHit {
    Vec3 point{0};
    Vec3 normal{0};
    GameObject* object = nullptr;  // the object of the shape that was hit
};

// Nearest hit of the segment `from` -> `to` with a shape on a layer of `layerMask`.
using ParticleCollisionQuery =
    std::function<bool(const Vec3& from, const Vec3& to, uint32_t layerMask, ParticleHit& hit)>;

class ParticleCollision {
public:
    static void setQuery(ParticleCollisionQuery query);
    static const ParticleCollisionQuery& query();
};

}  // namespace engine
