// Text layout with real font metrics: decoding, line breaks, wrapping and alignment.
#include <gtest/gtest.h>

#include "engine/render/gl/TextLayout.h"
#include "window/GlTestContext.h"

using namespace engine;

namespace {

struct Fixture {
    GlyphAtlas atlas{512};
    int font = atlas.font(GlyphAtlas::defaultFontPath(), 32);
    TextBlock lay(const std::string& s, Vec2 box, Vec2 align = {0, 1}, bool wrap = true) {
        return TextLayout::layout(atlas, font, {{s, Color::white()}}, box, align, wrap, 1.0f);
    }
};

}  // namespace

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(TextLayout::decode("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(TextLayout::decode("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    EXPECT_EQ(TextLayout::decode("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsBetweenWords) {
    Fixture f;
    ASSERT_NE(f.font, 0);
    EXPECT_EQ(f.lay("one\ntwo", {1000, 200}).lines, 2);
    TextBlock oneLine = f.lay("LEVEL 12 COMPLETE", {1000, 200});
    EXPECT_EQ(oneLine.lines, 1);
    // Narrower than the text: words move to new lines; no glyph runs past the box.
    TextBlock wrapped = f.lay("LEVEL 12 COMPLETE", {oneLine.width * 0.6f, 400});
    EXPECT_EQ(wrapped.lines, 2);
    for (auto& g : wrapped.glyphs) EXPECT_LE(g.box.xMax(), oneLine.width * 0.6f + 4);
    EXPECT_EQ(wrapped.glyphs.size(), oneLine.glyphs.size());  // spaces draw nothing either way
    // Without wrapping it stays one line.
    EXPECT_EQ(f.lay("LEVEL 12 COMPLETE", {oneLine.width * 0.6f, 400}, {0, 1}, false).lines, 1);
    // A word longer than the box is cut inside the word.
    EXPECT_GE(f.lay("WWWWWWWWWW", {60, 400}).lines, 3);
}

TEST(TextLayout, AlignsLinesAndTheBlock) {
    Fixture f;
    const Vec2 box(600, 300);
    struct Case {
        Vec2 align;
        float left, bottom;  // expected lower-left of the ink
    };
    TextBlock probe = f.lay("Hi", box);
    float w = probe.width, h = probe.height;
    const Case cases[] = {{{0, 1}, 0, 300 - h}, {{0.5f, 0.5f}, (600 - w) / 2, (300 - h) / 2}, {{1, 0}, 600 - w, 0}};
    for (const Case& c : cases) {
        TextBlock b = f.lay("Hi", box, c.align);
        ASSERT_FALSE(b.glyphs.empty());
        EXPECT_NEAR(b.glyphs.front().box.x, c.left, 3.0f) << c.align.x << "," << c.align.y;
        EXPECT_NEAR(b.glyphs.front().box.y, c.bottom, 1.0f) << c.align.x << "," << c.align.y;
    }
}

TEST(TextLayout, RunsKeepTheirColours) {
    Fixture f;
    TextBlock b = TextLayout::layout(f.atlas, f.font, Text::parseRichText("a<color=#FF0000>b</color>c", Color::white()),
                                     {400, 100}, {0, 1}, true, 1);
    ASSERT_EQ(b.glyphs.size(), 3u);
    EXPECT_EQ(b.glyphs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(b.glyphs[2].color, Color::white());
    EXPECT_LT(b.glyphs[0].box.x, b.glyphs[1].box.x);
}

TEST(TextLayout, NoFontLaysOutNothing) {
    GlyphAtlas atlas(64);
    EXPECT_EQ(atlas.font("/nonexistent/font.ttf", 20), 0);
    EXPECT_TRUE(TextLayout::layout(atlas, 0, {{"x", Color::white()}}, {100, 100}, {0, 0}, true, 1).glyphs.empty());
}

TEST(GlyphAtlas, AFullAtlasStartsOverAtTheNextFrame) {
    GlTestContext gl{{16, 16}};
    REQUIRE_GL(gl);
    GlyphAtlas atlas(128);
    int font = atlas.font(GlyphAtlas::defaultFontPath(), 48);
    ASSERT_NE(font, 0);
    atlas.beginFrame();
    // Far more large glyphs than 128x128 pixels hold.
    int placed = 0;
    bool full = false;
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        if (atlas.glyph(font, c).ok) ++placed;
        else full = true;
    }
    EXPECT_TRUE(full);
    EXPECT_GT(placed, 0);
    // Glyphs placed this frame stay valid until the frame ends.
    EXPECT_TRUE(atlas.glyph(font, 'A').ok);
    atlas.beginFrame();
    EXPECT_EQ(atlas.restarts(), 1);
    EXPECT_TRUE(atlas.glyph(font, 'Z').ok);
}
