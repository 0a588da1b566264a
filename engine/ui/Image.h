#pragma once
// A sprite (or, without one, a plain colour rectangle) stretched over the element's rectangle. Sliced keeps
// the sprite's borders unstretched; Filled shows only fillAmount of it (bars, timers, rings).
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;  // "imageType" in content ("type" names the component there)
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The part of the rectangle the sprite covers (smaller than the rectangle when preserving aspect).
    Rect drawRect() const;
    Rect drawRect(const Rect& rect, Vec2 pivot) const;
    // Sizes the rectangle to the sprite's pixels.
    void setNativeSize();

    void visit(Fields& f) override;
};

}  // namespace engine
