#pragma once
// Wall clock of the game (UTC). A headless run may start it at a given moment (--utc); it then
// advances with the run's real time, so day-based features can be tested.
#include <cstdint>
#include <string>

namespace engine {

class Clock {
public:
    static int64_t nowUtcMilliseconds();
    // "2026-12-23T10:00:00Z"; answers false when the text is not such a moment.
    static bool startAt(const std::string& isoUtc);
    static void useSystemClock();
    static bool parseIso(const std::string& isoUtc, int64_t& msOut);
};

}  // namespace engine
