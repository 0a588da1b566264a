/*
 * Registers each graphic with the RectTransform on its object and works out the colour it is drawn
 * with.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::of(*gameObject()).attach(*this); }

// Looks the rectangle up with getComponent because RectTransform::of would add a new one to an
// object that is being torn down.
void Graphic::OnDestroy() {
    if (auto* rt = gameObject()->getComponent<RectTransform>()) rt->detach(*this);
}

void Graphic::visit(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

RectTransform& Graphic::rectTransform() const { return RectTransform::of(*gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform().canvas(); }

Color Graphic::drawColor(float groupAlpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

Color Graphic::drawColor() const { return drawColor(CanvasGroup::effectiveAlpha(*gameObject())); }

}  // namespace engine
