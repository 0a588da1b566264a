/*
 * Registers a component with no data or behaviour of its own.
 */
#include "game/runner/ClothChanger.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(ClothChanger);

}  // namespace game
