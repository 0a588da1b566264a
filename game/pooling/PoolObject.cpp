/*
 * Registers the pool mark as a component kind and does nothing else.
 */
#include "game/pooling/PoolObject.h"

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(PoolObject);

}  // namespace game
