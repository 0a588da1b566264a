#pragma once
// A string drawn inside the element's rectangle. With richText, <color=#RRGGBB> or
// <color=#RRGGBBAA> ... </color> colours parts of it (tags may nest); any other '<' is shown as
// written. The renderer lays the runs out (font metrics belong to it); fontSize is in canvas units.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    struct Run {
        std::string text;
        Color color;
        bool operator==(const Run&) const = default;
    };

    std::string text;
    float fontSize = 40;
    Alignment alignment = Alignment::MiddleCenter;
    // Wrap at the rectangle's width; off, lines run past it.
    bool wrap = true;
    bool richText = true;
    // Font file under the content folder; empty: the default UI font.
    std::string font;
    float lineSpacing = 1;
    // Shrink to fit: drawn smaller, down to bestFitMinSize, when the text would run out of its
    // rectangle or break a word across lines at fontSize (the renderer measures it).
    bool bestFit = false;
    float bestFitMinSize = 16;
    // The renderer's last fitted size for this string, rectangle and size.
    struct FitMemo {
        std::string text;
        Vec2 box{0, 0};
        float fontSize = 0;
        float fitted = 0;
    };
    mutable FitMemo fitMemo;
    // A rim of this colour around every glyph, outlineWidth canvas units wide (0: none), so the
    // text reads over any background (the 3D scene behind the HUD). Fades with the text.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;

    void setText(std::string value) { text = std::move(value); }
    // The text split into runs of one colour (the text's colour where no tag says otherwise).
    std::vector<Run> runs() const;
    // The text without markup.
    std::string plainText() const;
    static std::vector<Run> parseRichText(const std::string& source, Color base);

    // Horizontal place in the rectangle: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 1 top.
    Vec2 alignmentFactor() const;

    void visit(Fields& f) override;
};

}  // namespace engine
