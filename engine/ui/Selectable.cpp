/*
 * Keeps one pressed flag and turns it, together with whether the control can be used, into the
 * tint of the target graphic. Pointer events change the flag and tint at once; LateUpdate tints
 * again each frame, so changes to the switch, colours or groups show without a call.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(Selectable);

void Selectable::visit(Fields& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
}

void Selectable::Awake() {
    RectTransform::of(*gameObject());
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
    applyTint();
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groups_.allowsInteraction(*gameObject());
}

Color Selectable::stateColor() const {
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::applyTint() {
    if (Graphic* g = targetGraphic.get()) g->tint = stateColor();
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    applyTint();
}

// Clears the flag even when the control stopped being interactable during the press, so it can't
// stay stuck.
void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // Written directly, because stateColor would give disabledColor to an inactive component.
    if (Graphic* g = targetGraphic.get()) g->tint = normalColor;
}

void Selectable::LateUpdate() { applyTint(); }

}  // namespace engine
