/*
 * Registers the knob's component, whose empty drag handlers sit in the header.
 */
#include "game/menus/ToggleSliderHandle.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(ToggleSliderHandle);

}  // namespace game
