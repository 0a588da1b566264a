#pragma once
// Empty marker of the root of a collectible in the scene.
#include "engine/scene/Component.h"

namespace game {

class CollectibleRoot : public engine::Component {};

}  // namespace game
