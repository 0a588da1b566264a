#pragma once
// The haptics library: an active switch and requests for a haptic of a given type. Requests made
// while inactive are ignored. On the desktop a played request is counted and logged
// ("[Haptics] Success"); on a phone it reaches the vibrator.
#include <string>

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    static void setActive(bool active);
    static bool isActive();  // true until switched off

    // Answers whether the request was played (false while inactive).
    static bool play(HapticType type);

    static int count(HapticType type);  // requests played, by type
    static int totalCount();
    static int ignoredCount();          // requests dropped while inactive
    static const char* typeName(HapticType type);  // "Success", "LightImpact", ...
    static void reset();  // active again, counters cleared (tests)
};

}  // namespace engine
