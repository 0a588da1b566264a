/*
 * Turns the outcome of one level into text, a JSON line for programs and a sentence for people,
 * each formatted in a fixed buffer that snprintf cuts short instead of overrunning.
 */
#include "game/runner/LevelReport.h"

#include <cstdio>

namespace game {

std::string LevelReport::json() const {
    char buf[320];
    // result is inserted without escaping, so it must stay a plain word with no quotes or
    // backslashes.
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"template\":%d,\"result\":\"%s\",\"judges\":%d,\"stack_at_finish\":%d,"
                  "\"dresses_at_finish\":%d,\"knocked_off\":%d,\"missed\":%d,\"coins\":%d,\"seconds\":%.2f}",
                  level, templateIndex, result.c_str(), judges, stackAtFinish, dressesAtFinish, knockedOff, missed, coins, seconds);
    return buf;
}

std::string LevelReport::summary() const {
    // Any word not named here reads as failed.
    const char* verdict = result == "success" ? "success" : result == "soft_fail" ? "soft fail" : result == "timeout" ? "timed out" : "failed";
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "Level %d: %s, %d judge%s dressed, %d in the stack at the finish (%d dress%s), %d knocked off, "
                  "%d missed, %d coin%s, %.1f s (template %d)",
                  level, verdict, judges, judges == 1 ? "" : "s", stackAtFinish, dressesAtFinish, dressesAtFinish == 1 ? "" : "es",
                  knockedOff, missed, coins, coins == 1 ? "" : "s", seconds, templateIndex);
    return buf;
}

}  // namespace game
