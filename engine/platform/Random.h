#pragma once
// The one source of randomness of the game; seeded, so headless runs repeat exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    static float value();                     // [0, 1)
    static float range(float min, float max);  // [min, max]
    static int range(int min, int maxExclusive);
    static uint64_t next();
};

}  // namespace engine
