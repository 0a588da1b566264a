/*
 * Turns coloured UTF-8 runs into positioned glyphs inside a box whose y axis points up. The runs
 * are decoded into one character list, split into lines by measured width, and then placed line by
 * line according to the alignment. Measuring asks the atlas for each glyph, so it already
 * rasterises those not seen before.
 */
#include "engine/render/gl/TextLayout.h"

namespace engine {
namespace {

// Colour travels with each character, so wrapping and kerning can run across the border between
// two runs.
struct Char {
    uint32_t cp;
    Color color;
};

// The width may include trailing spaces, which are taken off when the line is aligned.
struct Line {
    size_t begin = 0, end = 0;  // [begin, end) into the characters
    float width = 0;
};

}  // namespace

std::vector<uint32_t> TextLayout::decode(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    decode(s, out);
    return out;
}

void TextLayout::decode(const std::string& s, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The whole sequence must lie inside the string. A bad or cut one yields U+FFFD and skips
        // a single byte, so E2 82 at the end gives two replacements; C3 A9 decodes to 0xE9.
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

TextBlock TextLayout::layout(GlyphAtlas& atlas, int font, const std::vector<Text::Run>& runs, Vec2 box, Vec2 align,
                             bool wrap, float lineSpacing) {
    TextBlock block;
    layout(block, atlas, font, runs, box, align, wrap, lineSpacing);
    return block;
}

void TextLayout::layout(TextBlock& block, GlyphAtlas& atlas, int font, const std::vector<Text::Run>& runs, Vec2 box,
                        Vec2 align, bool wrap, float lineSpacing) {
    block.glyphs.clear();
    block.lines = 0;
    block.width = block.height = 0;
    if (!font) return;
    // Working room kept from call to call (texts are laid out on the rendering thread only).
    static thread_local std::vector<uint32_t> codepoints;
    static thread_local std::vector<Char> chars;
    static thread_local std::vector<Line> lines;
    chars.clear();
    lines.clear();
    for (const auto& run : runs) {
        codepoints.clear();
        decode(run.text, codepoints);
        for (uint32_t cp : codepoints)
            if (cp != '\r') chars.push_back({cp, run.color});
    }

    auto advance = [&](size_t i) {
        float a = float(atlas.glyph(font, chars[i].cp).advance);
        if (i > 0 && chars[i - 1].cp != '\n') a += float(atlas.kerning(font, chars[i - 1].cp, chars[i].cp));
        return a;
    };

    // Greedy line breaking: a line ends at a newline, or before the word that would overflow it.
    Line line;
    size_t lastSpace = SIZE_MAX;  // index of the last space on the current line
    float widthAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0};
            lastSpace = SIZE_MAX;
            continue;
        }
        float a = advance(i);
        // A space never starts a new line, and a line keeps at least one character, so a box
        // narrower than a letter still makes progress.
        if (wrap && cp != ' ' && line.end > line.begin && line.width + a > box.x) {
            // With letters and spaces 10 wide and a box of 45, "ab cd" overflows at d: the first
            // line keeps "ab" at 20, and c is measured again as the start of the next.
            if (lastSpace != SIZE_MAX) {
                // Break at the last space; the space itself is dropped.
                Line done{line.begin, lastSpace, widthAtSpace};
                lines.push_back(done);
                line.begin = lastSpace + 1;
                line.width = 0;
                for (size_t k = line.begin; k < i; ++k) line.width += advance(k);
            } else {
                // No space to break at, so the word is cut before this character.
                lines.push_back(line);
                line = {i, i, 0};
            }
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += a;
        line.end = i + 1;
    }
    line.end = chars.size();
    // The last line is added even when empty, so lines.size() - 1 below cannot wrap around.
    lines.push_back(line);

    const float advanceY = float(atlas.lineHeight(font)) * lineSpacing;
    const float glyphHeight = float(atlas.height(font));
    block.lines = static_cast<int>(lines.size());
    block.height = glyphHeight + advanceY * float(lines.size() - 1);
    // Align.y 0 rests the block on the box's bottom and 1 hangs it from the top. A block 40 high
    // in a box of 100 at 0.5 starts at 70 and ends at 30.
    float top = block.height + (box.y - block.height) * align.y;
    for (const Line& l : lines) {
        // Spaces at the end of a line take no room when aligning.
        float width = l.width;
        for (size_t k = l.end; k > l.begin && chars[k - 1].cp == ' '; --k) width -= advance(k - 1);
        block.width = std::max(block.width, width);
        float x = (box.x - width) * align.x;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = atlas.glyph(font, chars[i].cp);
            if (i > l.begin) x += float(atlas.kerning(font, chars[i - 1].cp, chars[i].cp));
            // The block keeps a pointer into the atlas's cache, so it must be laid out again once
            // the atlas has started over.
            if (g.ok && g.width > 0)
                block.glyphs.push_back({Rect(x + float(g.offsetX), top - float(g.height), float(g.width), float(g.height)), &g, chars[i].color});
            x += float(g.advance);
        }
        top -= advanceY;
    }
}

}  // namespace engine
