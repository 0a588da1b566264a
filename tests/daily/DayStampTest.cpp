/*
 * Checks the conversion between a moment in milliseconds since 1970 and an eight-digit UTC date,
 * in both directions, and the rule for when a daily award may be given again. The first three
 * tests are tables that pass their moments in as arguments, so they do not depend on the clock.
 * The last one sets the engine clock and reads the date through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Clock.h"
#include "game/daily/DayStamp.h"

using game::DayStamp;

namespace {

// A moment that does not parse is reported with its text, but the test carries on.
int64_t at(const std::string& iso) {
    int64_t ms = 0;
    EXPECT_TRUE(engine::Clock::parseIso(iso, ms)) << iso;
    return ms;
}

}  // namespace

TEST(DayStamp, TheStampIsTheUtcDateOfTheMoment) {
    struct Case {
        const char* moment;
        const char* stamp;
    } cases[] = {
        {"2026-12-18T00:00:00Z", "20261218"},
        {"2026-12-18T23:59:59Z", "20261218"},
        {"2026-12-31T23:59:59Z", "20261231"},
        {"2027-01-01T00:00:00Z", "20270101"},
        {"2024-02-29T12:00:00Z", "20240229"},
        {"1970-01-01T00:00:00Z", "19700101"},
        {"2000-03-01T00:00:00Z", "20000301"},
    };
    for (const Case& c : cases) {
        // Each row goes both ways: 2026-12-18T23:59:59Z gives 20261218, and the midnight of
        // 20261218 must give 20261218 again.
        EXPECT_EQ(DayStamp::Of(at(c.moment)), c.stamp) << c.moment;
        // Ends the test when there is no midnight, since the next check dereferences the optional.
        ASSERT_TRUE(DayStamp::MidnightOf(c.stamp)) << c.stamp;
        EXPECT_EQ(DayStamp::Of(*DayStamp::MidnightOf(c.stamp)), c.stamp) << c.stamp;
    }
    // The last millisecond before 1970 is still a day of its own.
    EXPECT_EQ(DayStamp::Of(-1), "19691231");
}

TEST(DayStamp, AStampIsEightDigitsNamingARealDate) {
    // The rejected rows differ in their reason: a length of 0, 7 or 9, a non-digit among eight
    // characters, month 13, day 0 or 32, or a day the month lacks. 2000 has a 29 February and 1900
    // has none, because a century year is a leap year only when 400 divides it.
    struct Case {
        const char* stamp;
        const char* midnight;  // nullptr: no date
    } cases[] = {
        {"20261223", "2026-12-23T00:00:00Z"},
        {"20240229", "2024-02-29T00:00:00Z"},
        {"20000229", "2000-02-29T00:00:00Z"},
        {"", nullptr},
        {"abcdefgh", nullptr},
        {"2026122", nullptr},
        {"202612233", nullptr},
        {"2026-12-2", nullptr},
        {" 2026122", nullptr},
        {"+2026122", nullptr},
        {"20261301", nullptr},
        {"20261200", nullptr},
        {"20261232", nullptr},
        {"20260230", nullptr},
        {"20230229", nullptr},
        {"19000229", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<int64_t> m = DayStamp::MidnightOf(c.stamp);
        if (c.midnight) {
            ASSERT_TRUE(m) << c.stamp;
            EXPECT_EQ(*m, at(c.midnight)) << c.stamp;
        } else {
            EXPECT_FALSE(m) << c.stamp;
        }
    }
}

// A stamp holds no time of day, so the wait runs from its midnight: 20261223 falls due 86,400,000
// ms after 2026-12-23T00:00:00Z, whether the award was given at 00:01 or at 23:59.
TEST(DayStamp, AnAwardIsDueOnceAWholeDayHasPassedSinceTheStampsMidnight) {
    struct Case {
        const char* stamp;
        const char* now;
        bool due;
    } cases[] = {
        // Same day, to its last second.
        {"20261223", "2026-12-23T10:00:00Z", false},
        {"20261223", "2026-12-23T23:59:59Z", false},
        // The next UTC day, from its first millisecond: an award at 23:59 is followed at 00:00.
        {"20261223", "2026-12-24T00:00:00Z", true},
        {"20261223", "2026-12-24T09:00:00Z", true},
        {"20261223", "2027-03-01T09:00:00Z", true},
        // Month, year and leap-day boundaries.
        {"20261231", "2026-12-31T23:59:59Z", false},
        {"20261231", "2027-01-01T00:00:00Z", true},
        {"20240228", "2024-02-29T00:00:00Z", true},
        {"20240229", "2024-02-29T23:00:00Z", false},
        {"20240229", "2024-03-01T00:00:00Z", true},
        // A clock set back before the stamp's date: nothing until it passes that date by a day.
        {"20261225", "2026-12-23T10:00:00Z", false},
        {"20261225", "2026-12-25T23:59:59Z", false},
        {"20261225", "2026-12-26T00:00:00Z", true},
        // A stamp that is no date counts as due.
        {"", "2026-12-23T10:00:00Z", true},
        {"2026-12-23", "2026-12-23T10:00:00Z", true},
        {"20261323", "2026-12-23T10:00:00Z", true},
        {"99999999", "2026-12-23T10:00:00Z", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayStamp::IsDue(c.stamp, at(c.now)), c.due) << c.stamp << " at " << c.now;
}

TEST(DayStamp, TodayFollowsTheGamesWallClock) {
    ASSERT_TRUE(engine::Clock::startAt("2026-12-23T23:59:00Z"));
    EXPECT_EQ(DayStamp::Now(), "20261223");
    EXPECT_FALSE(DayStamp::IsDueNow(DayStamp::Now()));
    ASSERT_TRUE(engine::Clock::startAt("2026-12-24T00:00:00Z"));
    EXPECT_EQ(DayStamp::Now(), "20261224");
    EXPECT_TRUE(DayStamp::IsDueNow("20261223"));
    // The clock is set through static calls, so without this the setting would outlast the test
    // and reach others in the same process.
    engine::Clock::useSystemClock();
}
