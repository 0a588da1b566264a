/*
 * Answers the current UTC time either from the system clock or from a chosen start moment plus
 * elapsed run time. startAt() parses the moment and notes the run time at that instant, and
 * nowUtcMilliseconds() adds what has passed since. Set the run time source before startAt(), or
 * its whole reading counts as elapsed.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdio>

#include <utility>

namespace engine {
namespace {
bool g_fixed = false;
int64_t g_startMs = 0;
double g_startReal = 0;
std::function<double()> g_runTime;

// Days since 1970-01-01. Years are counted from March, so a leap day falls at the end of a year.
// For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
// 719468 is 0.
int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

bool Clock::parseIso(const std::string& s, int64_t& out) {
    int y, mo, d, h, mi, se;
    char z = 0;
    // The seventh field must be the letter Z, so a moment with an offset such as +01:00 is
    // refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &z) != 7 || z != 'Z') return false;
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59 || s.size() != 20) return false;
    // Day stamps are eight digits of a year from the start of the wall clock on.
    if (y < 1970 || y > 9999 || s[0] == '-' || s[0] == '+' || s[0] == ' ') return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;  // no 31 February
    if (h < 0 || mi < 0 || se < 0) return false;
    out = (daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se) * 1000;
    return true;
}

bool Clock::startAt(const std::string& iso) {
    int64_t ms;
    if (!parseIso(iso, ms)) return false;
    g_fixed = true;
    g_startMs = ms;
    g_startReal = g_runTime ? g_runTime() : 0;
    return true;
}

void Clock::useSystemClock() { g_fixed = false; }

void Clock::setRunTimeSource(std::function<double()> source) { g_runTime = std::move(source); }

int64_t Clock::nowUtcMilliseconds() {
    if (g_fixed) {
        double real = g_runTime ? g_runTime() : g_startReal;
        // Started at run time 2.0 and asked at 3.5, the clock shows the start moment plus 1500 ms.
        return g_startMs + static_cast<int64_t>((real - g_startReal) * 1000.0);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
