/*
 * Registers WorldLevelNode as a component type and does nothing else.
 */
#include "game/world/WorldLevelNode.h"

#include "engine/content/ComponentRegistry.h"

namespace game {
FD_COMPONENT(WorldLevelNode);
}
