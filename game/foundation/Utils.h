#pragma once
// Small random helpers.

namespace game {

class Utils {
public:
    // A whole number from `min` inclusive to `max` exclusive (`min` when the range is empty).
    static int RandomNumber(int min, int max);
};

}  // namespace game
