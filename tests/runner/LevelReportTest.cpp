// The two forms of a level's report: the JSON line tools read, the summary a person reads.
#include <gtest/gtest.h>

#include "game/runner/LevelReport.h"

namespace {
// The six counts between `result` and `seconds` are all plain ints, so swapping two still
// compiles; keep the order judges, stack, dresses, knocked, missed, coins.
game::LevelReport report(int level, int templateIndex, const char* result, int judges, int stack, int dresses, int knocked,
                         int missed, int coins, double seconds) {
    game::LevelReport r;
    r.level = level;
    r.templateIndex = templateIndex;
    r.result = result;
    r.judges = judges;
    r.stackAtFinish = stack;
    r.dressesAtFinish = dresses;
    r.knockedOff = knocked;
    r.missed = missed;
    r.coins = coins;
    r.seconds = seconds;
    return r;
}
}  // namespace

// Both forms are compared as whole strings, so a change to wording, key order or rounding fails
// here. Seconds get two decimals in the JSON and one in the summary: 41.256 reads 41.26 and 41.3.
TEST(LevelReport, TheSummarySaysTheSameAsTheJsonLine) {
    // The rows cover the summary's wording: a count of 1 takes the singular ("1 judge", "1 coin")
    // while 0 takes the plural, and "soft_fail" and "timeout" are worded "soft fail" and "timed
    // out" though the JSON keeps them raw.
    struct Case {
        game::LevelReport report;
        const char* json;
        const char* summary;
    } cases[] = {
        {report(4, 3, "success", 14, 16, 13, 2, 3, 25, 41.256),
         R"({"level":4,"template":3,"result":"success","judges":14,"stack_at_finish":16,"dresses_at_finish":13,"knocked_off":2,"missed":3,"coins":25,"seconds":41.26})",
         "Level 4: success, 14 judges dressed, 16 in the stack at the finish (13 dresses), 2 knocked off, 3 missed, 25 coins, "
         "41.3 s (template 3)"},
        {report(1, 0, "soft_fail", 1, 1, 1, 0, 0, 1, 30),
         R"({"level":1,"template":0,"result":"soft_fail","judges":1,"stack_at_finish":1,"dresses_at_finish":1,"knocked_off":0,"missed":0,"coins":1,"seconds":30.00})",
         "Level 1: soft fail, 1 judge dressed, 1 in the stack at the finish (1 dress), 0 knocked off, 0 missed, 1 coin, 30.0 s "
         "(template 0)"},
        {report(2, 1, "failed", 0, 0, 0, 5, 1, 0, 12.04),
         R"({"level":2,"template":1,"result":"failed","judges":0,"stack_at_finish":0,"dresses_at_finish":0,"knocked_off":5,"missed":1,"coins":0,"seconds":12.04})",
         "Level 2: failed, 0 judges dressed, 0 in the stack at the finish (0 dresses), 5 knocked off, 1 missed, 0 coins, 12.0 s "
         "(template 1)"},
        {report(3, 2, "timeout", 0, 4, 0, 0, 2, 3, 240.02),
         R"({"level":3,"template":2,"result":"timeout","judges":0,"stack_at_finish":4,"dresses_at_finish":0,"knocked_off":0,"missed":2,"coins":3,"seconds":240.02})",
         "Level 3: timed out, 0 judges dressed, 4 in the stack at the finish (0 dresses), 0 knocked off, 2 missed, 3 coins, 240.0 s "
         "(template 2)"},
    };
    for (const Case& c : cases) {
        // The expected line has no line break at its end; the command-line bot's output, matched
        // in ScenarioTest.cpp, has one after the same keys.
        EXPECT_EQ(c.report.json(), c.json);
        EXPECT_EQ(c.report.summary(), c.summary);
    }
}
