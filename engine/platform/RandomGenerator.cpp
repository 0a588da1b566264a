#include "engine/platform/RandomGenerator.h"

namespace engine {

RandomGenerator::RandomGenerator(uint64_t seed) : state_(seed * 0x2545F4914F6CDD1Dull + 1) {}

// splitmix64, as the shared stream.
uint64_t RandomGenerator::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int RandomGenerator::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(maxExclusive - min);
    // Draws past the last whole multiple of span are thrown back, so every value is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = next();
    while (x >= limit);
    return min + static_cast<int>(x % span);
}

}  // namespace engine
