/*
 * Checks the haptics service by its return values, its counters and its log lines. The service is
 * used through static calls and keeps its state between them, so the fixture resets it before and
 * after each case, and the exact counts expected here depend on that. One case plays while the
 * service is active, the other switches it off and on again.
 */
#include <gtest/gtest.h>

#include "engine/services/Haptics.h"
#include "support/LogCapture.h"

using engine::Haptics;
using engine::HapticType;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::reset(); }
    void TearDown() override { Haptics::reset(); }
};

TEST_F(HapticsTest, PlayedRequestsAreCountedPerTypeAndLogged) {
    LogCapture log;
    EXPECT_TRUE(Haptics::isActive());
    EXPECT_TRUE(Haptics::play(HapticType::Success));
    EXPECT_TRUE(Haptics::play(HapticType::LightImpact));
    EXPECT_TRUE(Haptics::play(HapticType::Selection));
    EXPECT_TRUE(Haptics::play(HapticType::Selection));
    EXPECT_TRUE(Haptics::play(HapticType::MediumImpact));

    EXPECT_EQ(Haptics::count(HapticType::Success), 1);
    EXPECT_EQ(Haptics::count(HapticType::LightImpact), 1);
    EXPECT_EQ(Haptics::count(HapticType::MediumImpact), 1);
    EXPECT_EQ(Haptics::count(HapticType::Selection), 2);
    EXPECT_EQ(Haptics::count(HapticType::HeavyImpact), 0);
    // 1 Success + 1 LightImpact + 2 Selection + 1 MediumImpact = 5.
    EXPECT_EQ(Haptics::totalCount(), 5);
    EXPECT_TRUE(log.has("[Haptics] Success"));
    EXPECT_TRUE(log.has("[Haptics] LightImpact"));
    EXPECT_TRUE(log.has("[Haptics] MediumImpact"));
    EXPECT_EQ(log.count("[Haptics] Selection"), 2);
}

TEST_F(HapticsTest, RequestsWhileInactiveAreIgnored) {
    Haptics::setActive(false);
    LogCapture log;
    EXPECT_FALSE(Haptics::play(HapticType::Success));
    EXPECT_EQ(Haptics::count(HapticType::Success), 0);
    // The refused request goes to its own counter and leaves the per-type count at 0.
    EXPECT_EQ(Haptics::ignoredCount(), 1);
    EXPECT_FALSE(log.contains("[Haptics] Success"));

    Haptics::setActive(true);
    EXPECT_TRUE(Haptics::play(HapticType::Success));
    EXPECT_EQ(Haptics::count(HapticType::Success), 1);
}
