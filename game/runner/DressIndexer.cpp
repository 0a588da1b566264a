/*
 * Registers the component that carries a dress number from content.
 */
#include "game/runner/DressIndexer.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(DressIndexer);

}  // namespace game
