#pragma once
// The localisation package: term tables per language, the current language, translation of a term,
// named parameters inside texts and re-localising every localised text.
//
// Tables: <content>/localisation/<Language>.json, one JSON object of term -> text per language
// ("English", "Turkish", "Spanish"); the languages are the files present. The current language
// starts as English. A term missing from the current language falls back to English.
// Parameters: "{NAME}" inside a text (NAME: letters, digits, '_') is replaced by the first value
// found in the text's own parameters (a LocalizeParams on the same object), then in the registered
// providers in registration order; a parameter nobody knows stays as written. Replaced values are
// not scanned again.
//
// The language a player chose is kept in the package's own small preferences file,
// <persistent data folder>/localisation.json ({"language":"Turkish"}), apart from the save document.
// loadChosenLanguage() runs once at each game start: the kept language when it has a table; with no
// file, the first of the system's preferred languages (SDL) that has one, else English; a damaged
// file or an unknown name gives English and a warning in the log.
#include <optional>
#include <string>
#include <vector>

#include "engine/services/LocalizationParameterProvider.h"

namespace engine {

class Localization {
public:
    static const std::string& currentLanguage();
    // Switches to `name` and re-localises every text. Answers false, changing nothing, when there
    // is no such language.
    static bool setLanguage(const std::string& name);
    static bool hasLanguage(const std::string& name);
    static std::vector<std::string> languages();  // sorted
    static const char* defaultLanguage() { return "English"; }

    // The player's choice: switches like setLanguage and keeps the name in the preferences file
    // (replaced atomically, as the save document). Answers false for an unknown language, and
    // when the choice could not be kept (the language is switched all the same; the log says why).
    static bool chooseLanguage(const std::string& name);
    // At game start: the kept choice, else the system's language, else English (see above).
    static void loadChosenLanguage();
    static std::string preferencesPath();  // <persistent data folder>/localisation.json
    // The first of the system's preferred languages that has a table, or none.
    static std::optional<std::string> systemLanguage();
    // The language name of an ISO 639 code or locale ("tr", "es_MX", "en-GB"), or "" when unknown.
    static std::string languageForLocale(const std::string& locale);

    // The text of `term` in the current language (English when missing there); "" and
    // found = false when no table has it.
    static std::string translate(const std::string& term, bool& found);
    // As translate, logging a warning the first time a term is missing.
    static std::string getTranslation(const std::string& term);

    // `text` with its {NAME} parameters replaced, asking `local` first when given.
    static std::string applyParameters(const std::string& text, LocalizationParameterProvider* local = nullptr);
    static std::optional<std::string> parameterValue(const std::string& name, LocalizationParameterProvider* local = nullptr);

    // Registering a provider twice keeps one entry.
    static void registerProvider(LocalizationParameterProvider* provider);
    static void unregisterProvider(LocalizationParameterProvider* provider);
    static size_t providerCount();

    // Re-localises every active Localize component of the current world.
    static void localizeAll();

    // Forgets the loaded tables and returns to English (tests; tables are read again on use).
    static void reset();
};

}  // namespace engine
