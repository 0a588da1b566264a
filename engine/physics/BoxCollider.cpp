/*
 * Hands a box's centre and size to the field visitor after the base collider's, and builds its
 * world shape from them.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace engine {

FD_COMPONENT(BoxCollider);

void BoxCollider::visit(Fields& f) {
    Collider::visit(f);
    f("center", center);
    f("size", size);
}

WorldShape BoxCollider::shapeAt(const Mat4& m) const { return WorldShape::box(center, size, m); }

}  // namespace engine
