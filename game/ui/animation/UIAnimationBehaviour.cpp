/*
 * Registers UIAnimationBehaviour as a component, so that content can use it.
 */
#include "game/ui/animation/UIAnimationBehaviour.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace game {

FD_COMPONENT(UIAnimationBehaviour);

}  // namespace game
