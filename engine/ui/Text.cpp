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
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!out.empty() && out.back().color == stack.back()) out.back().text += current;
        else out.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (s.compare(i, 7, "<color=") == 0) {
                size_t close = s.find('>', i);
                Color c;
                if (close != std::string::npos) {
                    std::string value = s.substr(i + 7, close - i - 7);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    if (Color::fromHex(value.c_str(), c)) {
                        flush();
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                }
            } else if (s.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
                flush();
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        current += s[i++];
    }
    flush();
    return out;
}

std::vector<Text::Run> Text::runs() const {
    if (!richText) return text.empty() ? std::vector<Run>{} : std::vector<Run>{{text, color}};
    return parseRichText(text, color);
}

std::string Text::plainText() const {
    std::string out;
    for (auto& r : runs()) out += r.text;
    return out;
}

Vec2 Text::alignmentFactor() const {
    int a = static_cast<int>(alignment);
    return {(a % 3) * 0.5f, 1.0f - (a / 3) * 0.5f};
}

}  // namespace engine
