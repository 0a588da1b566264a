#pragma once
// Wall clock of the game (UTC). A headless run may start it at a given moment (--utc); it then
// advances with the run's real time, so day-based features can be tested.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Clock {
public:
    static int64_t nowUtcMilliseconds();
    // "2026-12-23T10:00:00Z"; answers false when the text is not such a moment.
    static bool startAt(const std::string& isoUtc);
    static void useSystemClock();
    static bool parseIso(const std::string& isoUtc, int64_t& msOut);
    // Seconds of real time the run has been going, which a started clock advances with; the
    // running world sets it for its life (none: the clock stands still).
    static void setRunTimeSource(std::function<double()> source);
};

}  // namespace engine
