/*
 * Derives a hole from the source element's rectangle and gives it in world, screen and local
 * space. Each form starts from the source's world corners and asks hasHole first, so a source that
 * vanishes or shrinks to nothing closes the hole at the next query.
 */
#include "engine/ui/SoftMask.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

FD_COMPONENT(SoftMask);

void SoftMask::visit(Fields& f) {
    Graphic::visit(f);
    f("source", source);
    f("softness", softness);
}

bool SoftMask::hasHole() const {
    GameObject* s = source.get();
    if (!s || !s->activeInHierarchy()) return false;
    auto* rt = s->getComponent<RectTransform>();
    return rt && !rt->rect().empty();
}

std::array<Vec3, 4> SoftMask::holeWorldCorners() const {
    // Without a hole the corners are all zero, which is no usable position; hasHole tells the
    // cases apart.
    if (!hasHole()) return {};
    return source->getComponent<RectTransform>()->worldCorners();
}

Rect SoftMask::holeScreenRect() const {
    if (!hasHole()) return {};
    auto corners = holeWorldCorners();
    Canvas* c = rectTransform().rootCanvas();
    // Without a canvas there is no projection, so world x and y are returned as they are.
    if (!c) return Rect::fromMinMax(glm::min(Vec2(corners[0]), Vec2(corners[2])), glm::max(Vec2(corners[0]), Vec2(corners[2])));
    return UiProjector(*c).screenBounds(corners.data(), 4);
}

Rect SoftMask::holeLocalRect() const {
    if (!hasHole()) return {};
    auto corners = holeWorldCorners();
    const Transform& t = gameObject()->transform();
    Vec2 mn(1e30f), mx(-1e30f);
    for (auto& w : corners) {
        Vec2 p(t.inverseTransformPoint(w));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::fromMinMax(mn, mx);
}

// Tests the hole's bounding box, so for a rotated source the box's corners let hits through as
// well.
bool SoftMask::raycastLocationValid(Vec2 local) const { return !hasHole() || !holeLocalRect().contains(local); }

}  // namespace engine
