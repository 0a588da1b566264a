/*
 * Checks how animation curves are evaluated and how they are read from content. The first tests
 * build curves in code and compare samples with values worked out by hand. The later ones go
 * through readCurve, which passes JSON through the field reader, so both accepted key forms and
 * rejected content are covered.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;

namespace {
// Wraps the value in a small document under "curve" so that it takes the ordinary field-reading
// path, where malformed content throws ContentError.
AnimationCurve readCurve(const engine::Json& value) {
    engine::Json doc = {{"curve", value}};
    engine::ReadContext ctx;
    ctx.file = "test.json";
    engine::Fields f = engine::Fields::reader(doc, ctx);
    AnimationCurve c;
    f("curve", c);
    return c;
}
}  // namespace

TEST(AnimationCurve, LinearAndClampedOutsideItsKeys) {
    AnimationCurve c = AnimationCurve::linear(0, 0, 2, 4);
    EXPECT_NEAR(c.evaluate(1), 2, 1e-5);
    EXPECT_NEAR(c.evaluate(-1), 0, 1e-5);
    EXPECT_NEAR(c.evaluate(5), 4, 1e-5);
    // Normalized time is a fraction of the curve's span: 0.25 of 2 seconds is time 0.5, where the
    // slope of 2 gives 1.
    EXPECT_NEAR(c.evaluateNormalized(0.25f), 1, 1e-5);
}

TEST(AnimationCurve, FlatTangentsEaseInAndOut) {
    AnimationCurve c = AnimationCurve::easeInOut(0, 0, 1, 1);
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(c.evaluate(0.1f), 0.1f);
    EXPECT_GT(c.evaluate(0.9f), 0.9f);
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().evaluate(3), 0);
    EXPECT_EQ(AnimationCurve::constant(7).evaluate(-2), 7);
    EXPECT_NEAR(AnimationCurve().evaluateNormalized(0.4f), 0.4f, 1e-6) << "an empty curve eases linearly";
}

TEST(AnimationCurve, WrapModes) {
    AnimationCurve loop({{0, 0, 1, 1}, {1, 1, 1, 1}}, AnimationCurve::Wrap::Loop);
    EXPECT_NEAR(loop.evaluate(1.25f), 0.25f, 1e-5);
    AnimationCurve ping({{0, 0, 1, 1}, {1, 1, 1, 1}}, AnimationCurve::Wrap::PingPong);
    // Past the end the time runs backwards, so 1.25 is read at 0.75; before the start, -0.25 is
    // mirrored to 0.25.
    EXPECT_NEAR(ping.evaluate(1.25f), 0.75f, 1e-5);
    EXPECT_NEAR(ping.evaluate(-0.25f), 0.25f, 1e-5);
}

TEST(AnimationCurve, ReadsEveryKeyForm) {
    AnimationCurve a = readCurve(engine::Json::parse(R"([[0, 0], [1, 2]])"));
    EXPECT_NEAR(a.evaluate(0.5f), 1, 1e-5) << "missing tangents follow the neighbours: a straight line";
    // One curve mixes the array and object key forms; the zero tangents hold it below the straight
    // line early on.
    AnimationCurve b = readCurve(engine::Json::parse(R"([[0, 0, 0, 0], {"time": 1, "value": 1, "in": 0}])"));
    EXPECT_NEAR(b.evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(b.evaluate(0.2f), 0.2f);
    AnimationCurve c = readCurve(engine::Json::parse(R"({"keys": [[1, 1], [0, 0]], "wrap": "Loop"})"));
    EXPECT_EQ(c.keys().front().time, 0) << "keys are sorted by time";
    EXPECT_EQ(c.wrap(), AnimationCurve::Wrap::Loop);
}

TEST(AnimationCurve, RejectsMalformedContent) {
    const char* bad[] = {R"("fast")", R"([[0]])", R"([["a", 1]])", R"({"keys": [[0, 1]], "wrap": "Bounce"})",
                         R"({"frames": []})"};
    for (const char* text : bad) EXPECT_THROW(readCurve(engine::Json::parse(text)), engine::ContentError) << text;
}
