#include "engine/platform/Random.h"

#include <unistd.h>

#include <chrono>

namespace engine {
namespace {
uint64_t g_state = 0x9E3779B97F4A7C15ull;
}

// splitmix64: small, fast and the same on every platform.
uint64_t Random::next() {
    uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::seed(uint64_t s) { g_state = s * 0x2545F4914F6CDD1Dull + 1; }
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
float Random::range(float min, float max) { return min + (max - min) * value(); }
int Random::range(int min, int maxExclusive) {
    // An empty range takes no draw, so the sequence stays where it was.
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(next() % static_cast<uint64_t>(maxExclusive - min));
}

uint64_t Random::freshSeed() {
    const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t z = wall ^ (steady << 21) ^ (static_cast<uint64_t>(getpid()) << 43);
    // One splitmix64 step, so runs a moment apart get seeds that differ in every bit.
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace engine
