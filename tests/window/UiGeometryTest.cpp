// Shapes of images: sliced borders, horizontal/vertical fills and the radial fill's sweep.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gl/UiGeometry.h"

using namespace engine;

namespace {

// Area of a fan polygon (shoelace), whatever its winding.
float area(const UiPolygon& p) {
    float a = 0;
    for (size_t i = 0; i < p.positions.size(); ++i) {
        Vec2 u = p.positions[i], v = p.positions[(i + 1) % p.positions.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

float totalArea(const std::vector<UiPolygon>& ps) {
    float a = 0;
    for (auto& p : ps) a += area(p);
    return a;
}

}  // namespace

TEST(UiGeometry, SlicedKeepsBordersAndShrinksThemWhenTheyDoNotFit) {
    // 100x40 rectangle, sprite 30x30 with 10 px borders: the corners stay 10 units.
    auto parts = UiGeometry::sliced(Rect(0, 0, 100, 40), {10, 10, 10, 10}, {30, 30});
    ASSERT_EQ(parts.size(), 9u);
    EXPECT_EQ(parts[0].positions[2], Vec2(10, 10));
    EXPECT_FLOAT_EQ(parts[0].uvs[2].x, 10.0f / 30.0f);
    EXPECT_EQ(parts[8].positions[0], Vec2(90, 30));
    EXPECT_FLOAT_EQ(totalArea(parts), 4000);
    // 10 wide for 20 of borders: both halve and the middle column disappears.
    auto narrow = UiGeometry::sliced(Rect(0, 0, 10, 40), {10, 10, 10, 10}, {30, 30});
    EXPECT_EQ(narrow.size(), 6u);
    EXPECT_FLOAT_EQ(totalArea(narrow), 400);
    EXPECT_EQ(UiGeometry::sliced(Rect(0, 0, 10, 10), {0, 0, 0, 0}, {30, 30}).size(), 1u);
}

TEST(UiGeometry, LinearFillsFromEitherEnd) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect want;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {0, 0, 25, 50}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {75, 0, 25, 50}},
        {Image::FillMethod::Vertical, 0, 0.5f, {0, 0, 100, 25}},
        {Image::FillMethod::Vertical, 1, 0.5f, {0, 25, 100, 25}},
        {Image::FillMethod::Horizontal, 0, 1.5f, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        auto parts = UiGeometry::filled(Rect(0, 0, 100, 50), c.method, c.amount, c.origin, true);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].positions[0], c.want.min());
        EXPECT_EQ(parts[0].positions[2], c.want.max());
        // Texture coordinates follow the visible part, so the picture is cut, not squeezed.
        EXPECT_FLOAT_EQ(parts[0].uvs[2].x, c.want.xMax() / 100);
        EXPECT_FLOAT_EQ(parts[0].uvs[0].y, c.want.y / 50);
    }
    EXPECT_TRUE(UiGeometry::filled(Rect(0, 0, 100, 50), Image::FillMethod::Vertical, 0, 0, true).empty());
}

TEST(UiGeometry, RadialFillSweepsFromItsOriginInTheRightDirection) {
    const Rect r(-50, -50, 100, 100);
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside;
    } cases[] = {
        // From the bottom, clockwise on screen: the lower-left quarter first.
        {0, true, 0.25f, {-30, -30}, {30, -30}},
        {0, false, 0.25f, {30, -30}, {-30, -30}},
        {1, true, 0.25f, {30, -30}, {30, 30}},
        {2, true, 0.25f, {30, 30}, {-30, 30}},
        {3, false, 0.25f, {-30, -30}, {-30, 30}},
        {0, true, 0.75f, {30, 30}, {30, -30}},
    };
    for (const Case& c : cases) {
        auto parts = UiGeometry::filled(r, Image::FillMethod::Radial360, c.amount, c.origin, c.clockwise);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_NEAR(area(parts[0]), 10000 * c.amount, 1.0f) << c.origin << c.clockwise;
        // Which side is covered: the fan's triangles around the centre.
        auto covers = [&](Vec2 p) {
            const auto& v = parts[0].positions;
            for (size_t i = 1; i + 1 < v.size(); ++i) {
                Vec2 a = v[0], b = v[i], d = v[i + 1];
                float s1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                float s2 = (d.x - b.x) * (p.y - b.y) - (d.y - b.y) * (p.x - b.x);
                float s3 = (a.x - d.x) * (p.y - d.y) - (a.y - d.y) * (p.x - d.x);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        EXPECT_TRUE(covers(c.inside)) << c.origin << " " << c.clockwise << " " << c.amount;
        EXPECT_FALSE(covers(c.outside)) << c.origin << " " << c.clockwise << " " << c.amount;
    }
}
