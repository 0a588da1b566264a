#pragma once
// Lays out coloured runs of UTF-8 text in a box with the glyph atlas's metrics: lines broken at
// newlines and (when wrapping) between words, or inside a word longer than the box; lines
// aligned left, centre or right and the block placed bottom, middle or top.
#include <string>
#include <vector>

#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

struct PlacedGlyph {
    Rect box;  // in the layout's pixels: origin at the box's lower-left, y up
    const Glyph* glyph;
    Color color;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of the block
};

class TextLayout {
public:
    // width and height of the box in pixels of the font size; align: 0..1 left to right, bottom to top.
    static TextBlock layout(GlyphAtlas& atlas, int font, const std::vector<Text::Run>& runs, Vec2 box, Vec2 align,
                            bool wrap, float lineSpacing);
    // The same into `out`, reusing its room and the layout's own working room: a text laid out
    // again at a size or in a box it had before allocates nothing.
    static void layout(TextBlock& out, GlyphAtlas& atlas, int font, const std::vector<Text::Run>& runs, Vec2 box, Vec2 align,
                       bool wrap, float lineSpacing);
    // Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<uint32_t> decode(const std::string& utf8);
    // The same, appended to `out`.
    static void decode(const std::string& utf8, std::vector<uint32_t>& out);
};

}  // namespace engine
