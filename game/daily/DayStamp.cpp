/*
 * Converts between UTC milliseconds and eight-digit date stamps with integer arithmetic alone,
 * using no calendar library or time zone. Of and MidnightOf go in opposite directions over the
 * same pair of day-count functions, and IsDue builds on MidnightOf. Now and IsDueNow just supply
 * the engine clock's reading; the rest depend on their arguments alone.
 */
#include "game/daily/DayStamp.h"

#include <cstdio>

#include "engine/platform/Clock.h"

namespace game {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts a leap day last and
    // keeps it out of the month arithmetic.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the year that starts in March: 1 March gives 0, 1 January gives (153 * 10 + 2) /
    // 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Plain division rounds toward zero: one millisecond before 1970 would land on day 0 instead of
// day -1.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string DayStamp::Of(int64_t utcMilliseconds) {
    int64_t y;
    int m, d;
    civilFromDays(floorDiv(utcMilliseconds, DayMilliseconds), y, m, d);
    // Dates outside four-digit years cannot be written as a stamp; they stay at the nearest end.
    if (y < 0) return "00000101";
    if (y > 9999) return "99991231";
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(y), m, d);
    return text;
}

std::string DayStamp::Now() { return Of(engine::Clock::nowUtcMilliseconds()); }

std::optional<int64_t> DayStamp::MidnightOf(const std::string& stamp) {
    if (stamp.size() != 8) return std::nullopt;
    for (char c : stamp)
        if (c < '0' || c > '9') return std::nullopt;
    // The digit check above guarantees that std::stoi gets plain digits and cannot throw here.
    const int y = std::stoi(stamp.substr(0, 4));
    const int m = std::stoi(stamp.substr(4, 2));
    const int d = std::stoi(stamp.substr(6, 2));
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const int64_t days = daysFromCivil(y, m, d);
    // A day past the month's end (20260230) would roll into the next month: refuse it.
    int64_t ry;
    int rm, rd;
    civilFromDays(days, ry, rm, rd);
    if (ry != y || rm != m || rd != d) return std::nullopt;
    return days * DayMilliseconds;
}

bool DayStamp::IsDue(const std::string& stamp, int64_t utcMilliseconds) {
    std::optional<int64_t> midnight = MidnightOf(stamp);
    if (!midnight) return true;
    // A stamp of 20261218 is due from 20261219 00:00 UTC, however late on the 18th the award was
    // taken.
    return utcMilliseconds - *midnight >= DayMilliseconds;
}

bool DayStamp::IsDueNow(const std::string& stamp) { return IsDue(stamp, engine::Clock::nowUtcMilliseconds()); }

}  // namespace game
