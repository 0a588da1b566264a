#include "game/foundation/Utils.h"

#include "engine/platform/Random.h"

namespace game {

// The game's one seeded source, so headless runs repeat exactly.
int Utils::RandomNumber(int min, int max) { return max > min ? engine::Random::range(min, max) : min; }

}  // namespace game
