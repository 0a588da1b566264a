#pragma once
// Base of everything a canvas draws. `color` is the element's own colour; `tint` is multiplied in
// by control states (pressed, disabled) so that colour animations and tints do not fight.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Color tint = Color::white();

    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    // Colour to draw with: colour times tint, with the group opacity applied to alpha.
    Color drawColor() const;
    Color drawColor(float groupAlpha) const;
    // Whether a hit at `local` (inside the rectangle, in its local space) lands on the graphic.
    virtual bool raycastLocationValid(Vec2 local) const { return true; }

    void Awake() override;
    void OnDestroy() override;
    void visit(Fields& f) override;
};

}  // namespace engine
