#include "engine/render/gl/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/TextLayout.h"

namespace engine {

namespace {
// Room left for the raster sizes the renderer picks on other screens, where metrics round differently.
constexpr float kSlack = 0.97f;
}  // namespace

bool TextFit::fits(GlyphAtlas& atlas, int font, const std::vector<Text::Run>& runs, Vec2 box, bool wrap, float lineSpacing) {
    if (!font) return true;
    // Each word alone, on one line: a word wider than the box would be cut inside it.
    std::string word;
    auto wordFits = [&] {
        if (word.empty()) return true;
        const TextBlock b = TextLayout::layout(atlas, font, {{word, Color::white()}}, box, {0, 1}, false, lineSpacing);
        word.clear();
        return b.width <= box.x;
    };
    for (const Text::Run& run : runs)
        for (char c : run.text) {
            if (c == ' ' || c == '\n') {
                if (!wordFits()) return false;
            } else {
                word += c;
            }
        }
    if (!wordFits()) return false;
    const TextBlock block = TextLayout::layout(atlas, font, runs, box, {0, 1}, wrap, lineSpacing);
    return wrap ? block.height <= box.y : block.width <= box.x;
}

float TextFit::fittedSize(GlyphAtlas& atlas, const std::string& fontPath, const Text& text, const std::vector<Text::Run>& runs, Vec2 box) {
    if (!text.bestFit || text.fontSize <= 0) return text.fontSize;
    Text::FitMemo& memo = text.fitMemo;
    if (memo.fitted > 0 && memo.text == text.text && memo.box == box && memo.fontSize == text.fontSize) return memo.fitted;
    const float smallest = std::clamp(text.bestFitMinSize, 1.0f, text.fontSize);
    float size = text.fontSize;
    // Each step 5% smaller; a size is measured with the font rasterised at it, one pixel a unit.
    while (size > smallest) {
        const int font = atlas.font(fontPath, static_cast<int>(std::lround(size)));
        const float scale = std::lround(size) / size;
        if (!font || fits(atlas, font, runs, box * scale * kSlack, text.wrap, text.lineSpacing)) break;
        size = std::max(smallest, size * 0.95f);
    }
    memo = {text.text, box, text.fontSize, size};
    return size;
}

}  // namespace engine
