#pragma once
// The day rule of the daily spin and the daily gift. An award keeps the UTC date it was taken on
// as eight digits (year, month, day: "20261218"); the next award is due once a whole day has
// passed since that date's midnight UTC. A clock set back before the stamp's date therefore gives
// nothing until it has passed that date by a day again.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class DayStamp {
public:
    static constexpr int64_t DayMilliseconds = 24LL * 60 * 60 * 1000;

    // The stamp of the UTC date of the moment `utcMilliseconds` (since 1970-01-01 UTC).
    static std::string Of(int64_t utcMilliseconds);
    // The stamp of today on the game's wall clock.
    static std::string Now();
    // Midnight UTC of the stamp's date; none unless the stamp is exactly eight digits naming a
    // real date (no signs, spaces or separators; 20260230 is no date).
    static std::optional<int64_t> MidnightOf(const std::string& stamp);
    // Whether an award is due at `utcMilliseconds` after the one stamped `stamp`. A stamp that is no
    // date counts as due, so a damaged record never locks the player out; the award then stamps anew.
    static bool IsDue(const std::string& stamp, int64_t utcMilliseconds);
    static bool IsDueNow(const std::string& stamp);
};

}  // namespace game
