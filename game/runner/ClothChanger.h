#pragma once
// Marks a clothing gate in the scene; the items do the work on contact.
#include "engine/scene/Component.h"

namespace game {

class ClothChanger : public engine::Component {};

}  // namespace game
