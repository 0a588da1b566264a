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
    // The same runs, kept: split again only when the text, its colour or richText has changed
    // since the last call. Valid until the next call or a change of the text.
    const std::vector<Run>& currentRuns() const;
    // The text without markup.
    std::string plainText() const;
    static std::vector<Run> parseRichText(const std::string& source, Color base);
    // The same into `out`, reusing the room of the runs it holds.
    static void parseRichText(const std::string& source, Color base, std::vector<Run>& out);

    // Horizontal place in the rectangle: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 1 top.
    Vec2 alignmentFactor() const;

    void visit(Fields& f) override;

private:
    // What currentRuns() last split.
    mutable std::vector<Run> runs_;
    mutable std::string splitText_;
    mutable Color splitColor_;
    mutable bool splitRich_ = false, split_ = false;
};

}  // namespace engine
