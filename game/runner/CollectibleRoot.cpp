/*
 * Registers the marker component, which has no fields or behaviour.
 */
#include "game/runner/CollectibleRoot.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(CollectibleRoot);

}  // namespace game
