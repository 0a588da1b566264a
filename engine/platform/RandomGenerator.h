#pragma once
// A generator of its own, for a feature that must not share the game's one stream (engine::Random):
// made with a seed, it answers the same sequence for the same seed.
#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0);
    uint64_t next();
    int range(int min, int maxExclusive);  // uniform in [min, maxExclusive)

private:
    uint64_t state_;
};

}  // namespace engine
