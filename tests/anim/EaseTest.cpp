/*
 * Checks the easing functions and their names. Two tests loop over the whole enum through
 * kEaseCount, so a newly added ease is covered without editing them. The others pin selected
 * values and the overshoot of some curves.
 */
#include <gtest/gtest.h>

#include "engine/anim/Ease.h"

using engine::Ease;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Times of -3 and 7 lie outside the range from 0 to 1 and must give the same results as its
    // ends.
    for (int i = 0; i < engine::kEaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_NEAR(engine::evaluate(e, 0), 0, 1e-5) << engine::easeName(e);
        EXPECT_NEAR(engine::evaluate(e, 1), 1, 1e-5) << engine::easeName(e);
        EXPECT_NEAR(engine::evaluate(e, -3), 0, 1e-5) << "clamped below: " << engine::easeName(e);
        EXPECT_NEAR(engine::evaluate(e, 7), 1, 1e-5) << "clamped above: " << engine::easeName(e);
    }
}

TEST(Ease, KnownValues) {
    struct Case { Ease ease; float t; float expected; };
    // The expected values follow from the usual formulas: InQuint at 0.5 is 0.5 to the fifth
    // power, 0.03125, and OutExpo is 1 - 2^-5 = 0.96875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InQuart, 0.5f, 0.0625f},  {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.29289f},   {Ease::OutSine, 0.5f, 0.70711f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::InExpo, 0.5f, 0.03125f},  {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.13397f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},  {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(engine::evaluate(c.ease, c.t), c.expected, 1e-4) << engine::easeName(c.ease);
}

// These curves leave the range from 0 to 1 on their way, so callers cannot rely on results staying
// within it.
TEST(Ease, BackAndElasticOvershoot) {
    EXPECT_LT(engine::evaluate(Ease::InBack, 0.2f), 0);
    EXPECT_GT(engine::evaluate(Ease::OutBack, 0.6f), 1);
    EXPECT_LT(engine::evaluate(Ease::InOutBack, 0.1f), 0);
    EXPECT_GT(engine::evaluate(Ease::InOutBack, 0.9f), 1);
    EXPECT_GT(engine::evaluate(Ease::OutElastic, 0.1f), 1);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        Ease e = Ease::Linear;
        ASSERT_TRUE(engine::easeFromName(engine::easeName(static_cast<Ease>(i)), e));
        EXPECT_EQ(static_cast<int>(e), i);
    }
    // The start value differs from Linear, so a failed lookup that reset the output would be
    // noticed.
    Ease e = Ease::OutBack;
    EXPECT_FALSE(engine::easeFromName("OutWobble", e));
    EXPECT_EQ(e, Ease::OutBack);
}
