/*
 * Formats a level's figures as one JSON object without a line break at the end; `result` goes in
 * unescaped and seconds get two decimals, 12.3 becoming 12.30.
 */
#include "game/runner/LevelReport.h"

#include <cstdio>

namespace game {

std::string LevelReport::json() const {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"template\":%d,\"result\":\"%s\",\"judges\":%d,\"stack_at_finish\":%d,"
                  "\"dresses_at_finish\":%d,\"knocked_off\":%d,\"missed\":%d,\"coins\":%d,\"seconds\":%.2f}",
                  level, templateIndex, result.c_str(), judges, stackAtFinish, dressesAtFinish, knockedOff, missed, coins, seconds);
    return buf;
}

}  // namespace game
