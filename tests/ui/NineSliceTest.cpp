// Rounded buttons and panels from one nine-slice sprite: a PNG of the content with borders given in
// pixels; sliced images keep those corners at their size in any rectangle.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"

using namespace engine;

namespace {

const char* kRound = "ui/sprites/round.png";  // the shipped sprite: 96 x 96, corners of radius 30

// The x and y extents of the sliced image's quads, in drawing order (two triangles each).
struct Quad {
    float x0, y0, x1, y1;
};

std::vector<Quad> quads(const Image& img, const Rect& r) {
    std::vector<UiVertex> v;
    UiDrawList::imageTriangles(img, r, Color(1, 1, 1), v);
    std::vector<Quad> out;
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
        Quad q{1e9f, 1e9f, -1e9f, -1e9f};
        for (size_t k = i; k < i + 6; ++k) {
            q.x0 = std::min(q.x0, v[k].position.x);
            q.y0 = std::min(q.y0, v[k].position.y);
            q.x1 = std::max(q.x1, v[k].position.x);
            q.y1 = std::max(q.y1, v[k].position.y);
        }
        out.push_back(q);
    }
    return out;
}

}  // namespace

TEST(NineSlice, APictureWithBordersIsItsOwnSpriteAndBordersAreHeldToThePicture) {
    SpritePtr plain = Sprite::load(kRound);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->border, Vec4(0));
    SpritePtr sliced = Sprite::load(kRound, Vec4(32));
    ASSERT_TRUE(sliced);
    EXPECT_NE(sliced, plain) << "the plain picture keeps no borders";
    EXPECT_EQ(sliced->border, Vec4(32));
    EXPECT_EQ(sliced->pixels, plain->pixels);
    EXPECT_EQ(Sprite::load(kRound, Vec4(32)), sliced) << "one sprite (one texture) for every button";
    EXPECT_EQ(Sprite::load(kRound, Vec4(0)), plain);
    // Opposite borders never overlap: each pair is held to half the picture.
    EXPECT_EQ(Sprite::load(kRound, Vec4(80, 10, 80, 10))->border, Vec4(48, 10, 48, 10));
}

TEST(NineSlice, CornersKeepTheirPixelsAndTheMiddleStretches) {
    Image img;
    img.type = Image::Type::Sliced;
    img.sprite = Sprite::load(kRound, Vec4(32));
    ASSERT_TRUE(img.sprite);
    struct Case {
        Rect rect;
        float corner;  // the corner quads' size
    } cases[] = {
        {{0, 0, 460, 150}, 32},   // a wide button
        {{0, 0, 900, 1300}, 32},  // a popup panel
        {{0, 0, 160, 160}, 32},   // a home entry
        {{0, 0, 40, 40}, 20},     // smaller than both borders: the corners shrink together
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.width) + "x" + std::to_string(c.rect.height));
        std::vector<Quad> q = quads(img, c.rect);
        ASSERT_GE(q.size(), 4u);
        float covered = 0;
        for (const Quad& k : q) covered += (k.x1 - k.x0) * (k.y1 - k.y0);
        EXPECT_NEAR(covered, c.rect.width * c.rect.height, 0.5f);
        // The first quad is the lower-left corner; the last the upper-right.
        EXPECT_FLOAT_EQ(q.front().x1 - q.front().x0, c.corner);
        EXPECT_FLOAT_EQ(q.front().y1 - q.front().y0, c.corner);
        EXPECT_FLOAT_EQ(q.back().x1 - q.back().x0, c.corner);
        EXPECT_FLOAT_EQ(q.back().y1 - q.back().y0, c.corner);
    }
}
