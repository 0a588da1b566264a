/*
 * Splits a text into runs of one colour, reads its content fields and gives its place in the
 * rectangle. The parser turns the string and a base colour into runs; runs() does so afresh, while
 * currentRuns() keeps its result with the inputs it came from. UiDrawList points at those kept
 * runs, so they must stay put while its list is in use.
 */
#include "engine/ui/Text.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/services/Localize.h"
#include "engine/scene/GameObject.h"

namespace engine {

FD_COMPONENT(Text);

namespace {
// Localised texts land in the Text on their own object.
const bool textApplier = [] {
    Localize::setTextApplier([](GameObject& object, const std::string& text) {
        Text* t = object.getComponent<Text>();
        if (!t) return false;
        t->text = text;
        return true;
    });
    return true;
}();
}  // namespace

void Text::visit(Fields& f) {
    Graphic::visit(f);
    f("text", text);
    f("fontSize", fontSize);
    // The names stand in the order of the Alignment values; alignmentFactor() computes from those
    // numbers, so a change of order touches both.
    f.enumeration("alignment", alignment,
                  {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    f("wrap", wrap);
    f("richText", richText);
    f("font", font);
    f("lineSpacing", lineSpacing);
    f("bestFit", bestFit);
    f("bestFitMinSize", bestFitMinSize);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
}

std::vector<Text::Run> Text::parseRichText(const std::string& s, Color base) {
    std::vector<Run> out;
    parseRichText(s, base, out);
    return out;
}

void Text::parseRichText(const std::string& s, Color base, std::vector<Run>& out) {
    // Runs are filled in place, so that splitting a text again into runs it had reuses their room.
    size_t used = 0;
    static thread_local std::vector<Color> stack;
    // The base colour stays at the bottom: a closing tag pops only above it, so back() is valid
    // throughout.
    stack.assign(1, base);
    auto put = [&](char ch) {
        // A character of the colour of the run before it joins that run.
        if (used > 0 && out[used - 1].color == stack.back()) {
            out[used - 1].text += ch;
            return;
        }
        if (used == out.size()) out.emplace_back();
        out[used].text.assign(1, ch);
        out[used].color = stack.back();
        ++used;
    };
    size_t i = 0;
    // With a white base, "a<color=#FF0000>b</color>c" gives three runs: white a, red b, white c. A
    // tag that fails any test falls through to put(), which shows its '<' and lets the rest follow
    // as plain characters.
    while (i < s.size()) {
        if (s[i] == '<') {
            if (s.compare(i, 7, "<color=") == 0) {
                size_t close = s.find('>', i);
                Color c;
                if (close != std::string::npos) {
                    std::string_view value(s.data() + i + 7, close - i - 7);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    // Color::fromHex gets a terminated string, so 15 characters fit at most; a
                    // longer value leaves the tag as text.
                    char hex[16];
                    if (value.size() < sizeof hex) {
                        value.copy(hex, value.size());
                        hex[value.size()] = 0;
                        if (Color::fromHex(hex, c)) {
                            stack.push_back(c);
                            i = close + 1;
                            continue;
                        }
                    }
                }
            } else if (s.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        put(s[i++]);
    }
    out.resize(used);
}

std::vector<Text::Run> Text::runs() const {
    if (!richText) return text.empty() ? std::vector<Run>{} : std::vector<Run>{{text, color}};
    return parseRichText(text, color);
}

const std::vector<Text::Run>& Text::currentRuns() const {
    // The fields are public and may be set directly, so the inputs are compared by value, the long
    // string last.
    if (split_ && splitRich_ == richText && splitColor_ == color && splitText_ == text) return runs_;
    if (richText) {
        parseRichText(text, color, runs_);
    } else if (text.empty()) {
        runs_.clear();
    } else {
        runs_.resize(1);
        runs_[0].text = text;
        runs_[0].color = color;
    }
    splitText_ = text;
    splitColor_ = color;
    splitRich_ = richText;
    split_ = true;
    return runs_;
}

std::string Text::plainText() const {
    std::string out;
    // Uses runs() rather than currentRuns(), so references to the kept runs stay valid.
    for (auto& r : runs()) out += r.text;
    return out;
}

Vec2 Text::alignmentFactor() const {
    // MiddleRight is 5: column 5 % 3 = 2 gives 1.0, row 5 / 3 = 1 gives 0.5.
    int a = static_cast<int>(alignment);
    return {(a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f};
}

}  // namespace engine
