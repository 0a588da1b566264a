/*
 * Runs the reaction list for pointer clicks and direct presses through one shared path, so both
 * obey the same interactable check.
 */
#include "engine/ui/Button.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace engine {

FD_COMPONENT(Button);

void Button::visit(Fields& f) {
    Selectable::visit(f);
    f("onClick", onClick);
}

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerClick(PointerEventData&) { press(); }

}  // namespace engine
