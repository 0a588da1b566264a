#pragma once
// The one shared source of randomness of the game; seeded, so a run with the same seed (given, or
// read from a recording) repeats exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    static float value();                     // [0, 1)
    static float range(float min, float max);  // [min, max]
    static int range(int min, int maxExclusive);
    static uint64_t next();
    // A seed that differs from run to run: the wall clock, a steady clock and the process id mixed.
    static uint64_t freshSeed();
};

}  // namespace engine
