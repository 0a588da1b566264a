#pragma once
// A dark layer over its rectangle with a rectangular hole where `source` is (the element a
// tutorial points at). Without a source, or with one that is inactive or has no area, there is
// no hole. Pointer hits inside the hole pass through to what lies below. The renderer cuts the
// hole with a stencil and feathers its edge by `softness` canvas units.
#include <array>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class SoftMask : public Graphic {
public:
    Ref<GameObject> source;
    float softness = 0;

    SoftMask() { color = Color(0, 0, 0, 0.7f); }

    void setSource(GameObject* g) { source = g; }
    bool hasHole() const;
    // The hole's corners in world space (lower-left, upper-left, upper-right, lower-right).
    std::array<Vec3, 4> holeWorldCorners() const;
    // The hole in screen pixels (its bounding box on screen).
    Rect holeScreenRect() const;
    // The hole in this element's local space.
    Rect holeLocalRect() const;

    bool raycastLocationValid(Vec2 local) const override;
    void visit(Fields& f) override;
};

}  // namespace engine
