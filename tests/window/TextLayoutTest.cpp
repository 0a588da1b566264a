// Text layout with real font metrics: decoding, line breaks, wrapping and alignment.
#include <gtest/gtest.h>

#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/TextLayoutCache.h"

#include <functional>
#include "window/GlTestContext.h"

using namespace engine;

namespace {

// Checks the path from a string to placed glyphs: UTF-8 decoding, line layout against a
// GlyphAtlas, and the cache that keeps finished layouts. Fixture loads the default font at 32
// pixels, and lay() lays out one white run with it; tests with several runs or no font call
// TextLayout::layout directly. Boxes have y growing upwards, so the default alignment {0, 1} is
// the top left. The atlas member must stay before font, whose initializer uses it.
struct Fixture {
    GlyphAtlas atlas{512};
    int font = atlas.font(GlyphAtlas::defaultFontPath(), 32);
    TextBlock lay(const std::string& s, Vec2 box, Vec2 align = {0, 1}, bool wrap = true) {
        return TextLayout::layout(atlas, font, {{s, Color::white()}}, box, align, wrap, 1.0f);
    }
};

}  // namespace

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    // One sequence of each length, from one byte to four.
    EXPECT_EQ(TextLayout::decode("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
    EXPECT_EQ(TextLayout::decode("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // The literal is split because a hex escape would otherwise take in the b as another digit.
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
    // The 4 pixels are slack for glyph boxes that reach slightly past the measured width.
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
    // Measured first, so the expected positions follow from the font's own metrics instead of
    // fixed numbers. Centred, for example, the free width 600 - w is split evenly between both
    // sides.
    TextBlock probe = f.lay("Hi", box);
    float w = probe.width, h = probe.height;
    const Case cases[] = {{{0, 1}, 0, 300 - h}, {{0.5f, 0.5f}, (600 - w) / 2, (300 - h) / 2}, {{1, 0}, 600 - w, 0}};
    for (const Case& c : cases) {
        TextBlock b = f.lay("Hi", box, c.align);
        ASSERT_FALSE(b.glyphs.empty());
        // Wider slack sideways, since a glyph's ink need not start exactly at the line's left
        // edge.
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
    // The closing tag brings back the base colour passed to parseRichText.
    EXPECT_EQ(b.glyphs[2].color, Color::white());
    EXPECT_LT(b.glyphs[0].box.x, b.glyphs[1].box.x);
}

TEST(TextLayout, NoFontLaysOutNothing) {
    GlyphAtlas atlas(64);
    // 0 is the handle for a font that could not be loaded, and layout() accepts it, returning no
    // glyphs.
    EXPECT_EQ(atlas.font("/nonexistent/font.ttf", 20), 0);
    EXPECT_TRUE(TextLayout::layout(atlas, 0, {{"x", Color::white()}}, {100, 100}, {0, 0}, true, 1).glyphs.empty());
}

TEST(GlyphAtlas, AFullAtlasStartsOverAtTheNextFrame) {
    // Declared before the atlas so that it is destroyed after it.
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
        // A glyph that finds no room is reported as not ok. The atlas does not clear itself in
        // mid-frame, as that would spoil glyphs already handed out.
        if (atlas.glyph(font, c).ok) ++placed;
        else full = true;
    }
    EXPECT_TRUE(full);
    EXPECT_GT(placed, 0);
    // Glyphs placed this frame stay valid until the frame ends.
    EXPECT_TRUE(atlas.glyph(font, 'A').ok);
    // The restart asked for by the full atlas happens here, so Z finds room again.
    atlas.beginFrame();
    EXPECT_EQ(atlas.restarts(), 1);
    EXPECT_TRUE(atlas.glyph(font, 'Z').ok);
}

TEST(TextLayout, AKeptLayoutIsDoneAgainOnlyWhenWhatItDependsOnChanges) {
    // Each step changes one thing the layout depends on (or nothing): the kept layout must equal
    // a fresh one every time, never a stale one.
    Fixture f;
    ASSERT_NE(f.font, 0);
    const int bigger = f.atlas.font(GlyphAtlas::defaultFontPath(), 40);
    TextLayoutCache cache;
    std::vector<Text::Run> runs{{"LEVEL 1", Color::white()}};
    TextLayoutCache::Settings settings;
    settings.font = f.font;
    settings.pixelSize = 32;
    settings.box = {600, 100};
    settings.align = {0.5f, 0.5f};
    // No Graphic lives at this address, so the cache may use it only as a key and must not read
    // through it.
    const Graphic* owner = reinterpret_cast<const Graphic*>(&cache);  // any address names the text
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The changes add up, as each one alters the shared runs or settings: "aligned left" still has
    // the two runs, the 40 pixel font and the narrow box. The order of the steps therefore
    // matters.
    const Step steps[] = {
        {"first sight", [] {}},
        {"nothing changed", [] {}},
        {"new text", [&] { runs[0].text = "LEVEL 12"; }},
        {"new colour", [&] { runs[0].color = Color(1, 0, 0, 1); }},
        {"a second run", [&] { runs.push_back({" NEW", Color::white()}); }},
        {"another size", [&] { settings.font = bigger; settings.pixelSize = 40; }},
        {"a narrower box", [&] { settings.box = {120, 300}; }},
        {"aligned left", [&] { settings.align = {0, 0.5f}; }},
        {"no wrapping", [&] { settings.wrap = false; }},
        {"more line spacing", [&] { settings.lineSpacing = 1.5f; }},
        {"nothing changed again", [] {}},
    };
    for (const Step& s : steps) {
        s.change();
        const TextBlock& kept = cache.layout(owner, runs, settings, f.atlas);
        // kept is a reference and is read after this call, so an entry used during the pass has to
        // survive its end.
        cache.endPass();
        TextBlock fresh = TextLayout::layout(f.atlas, settings.font, runs, settings.box, settings.align, settings.wrap, settings.lineSpacing);
        // Must stop the test on a mismatch, because the loop indexes both lists by the length of
        // fresh.
        ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << s.name;
        for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
            EXPECT_EQ(kept.glyphs[i].box.min(), fresh.glyphs[i].box.min()) << s.name;
            EXPECT_EQ(kept.glyphs[i].glyph, fresh.glyphs[i].glyph) << s.name;
            EXPECT_EQ(kept.glyphs[i].color, fresh.glyphs[i].color) << s.name;
        }
        EXPECT_EQ(kept.lines, fresh.lines) << s.name;
        EXPECT_EQ(kept.width, fresh.width) << s.name;
    }
    // One owner keeps one entry: a changed layout replaces the old one instead of being stored
    // beside it.
    EXPECT_EQ(cache.size(), 1u);
}
