/*
 * Gives a collider its sphere form: visited fields, world shape and raw dimensions.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace engine {

FD_COMPONENT(SphereCollider);

void SphereCollider::visit(Fields& f) {
    Collider::visit(f);
    f("center", center);
    f("radius", radius);
}

WorldShape SphereCollider::shapeAt(const Mat4& m) const { return WorldShape::sphere(center, radius, m); }

// Layout is center, radius, then two zeros so all six slots are written.
void SphereCollider::dimensions(float out[6]) const {
    for (int k = 0; k < 3; ++k) out[k] = center[k];
    out[3] = radius;
    out[4] = out[5] = 0;
}

}  // namespace engine
