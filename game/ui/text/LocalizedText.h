#pragma once
// Texts the code fills in through the localisation terms. A text whose object carries a Localize
// (and, for named values, a LocalizeParams) keeps following the language: the term and values are
// handed to those components, which re-localise it. A text without them gets the translation once.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class LocalizedText {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Shows `term` with its {NAME} parameters set to the given values.
    static void Show(engine::Text* text, const std::string& term, const Parameters& parameters = {});
    // The translation of `term` with its {NAME} parameters filled in.
    static std::string Translate(const std::string& term, const Parameters& parameters = {});
    // The translation of `term` when a table has it, else `fallback` as written (names from content).
    static std::string TranslateOr(const std::string& term, const std::string& fallback);
};

}  // namespace game
