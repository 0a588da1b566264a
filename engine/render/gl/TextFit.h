#pragma once
// Shrink-to-fit for texts that ask for it (Text::bestFit): the largest font size, from the text's
// own down to its bestFitMinSize, at which the text lies inside its rectangle with no word broken
// across lines. Sizes are in the rectangle's units; the layout is measured at one pixel per unit.
#include <string>
#include <vector>

#include "engine/render/gl/GlyphAtlas.h"
#include "engine/ui/Text.h"

namespace engine {

class TextFit {
public:
    // Whether the runs, laid out at `font`, lie inside `box` (pixels of that font's size): every
    // word narrower than the box and, wrapped, the block no taller than it; unwrapped, no wider.
    static bool fits(GlyphAtlas& atlas, int font, const std::vector<Text::Run>& runs, Vec2 box, bool wrap, float lineSpacing);
    // The size to draw `text` at in a rectangle of `box` units: its fontSize unless bestFit is set
    // and that size does not fit, then the largest smaller size that does (never below
    // bestFitMinSize). Remembered on the text while its string, rectangle and size stay the same.
    static float fittedSize(GlyphAtlas& atlas, const std::string& fontPath, const Text& text, const std::vector<Text::Run>& runs, Vec2 box);
};

}  // namespace engine
