/*
 * Looks up terms in per-language JSON tables, fills named parameters into texts and switches the
 * language of the live ones. Tables are read on first request and kept in one shared state with
 * the current language, the registered providers and the terms already reported missing. A
 * language change goes through setLanguage, which refuses a name without a readable table and then
 * has the world's Localize components deliver their text again. loadChosenLanguage reads back the
 * name that chooseLanguage wrote.
 */
#include "engine/services/Localization.h"

#include <SDL_locale.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localize.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using Table = std::map<std::string, std::string>;

struct State {
    std::string current = Localization::defaultLanguage();
    // An entry without a table records a file that failed to load, so it is not parsed and logged
    // again until reset(). A name with no file gets no entry and is looked for on disk at each
    // request.
    std::map<std::string, std::optional<Table>> tables;  // read so far; none: unreadable
    std::vector<LocalizationParameterProvider*> providers;
    std::set<std::string> warned;         // missing terms already reported
};
// Never freed: providers may unregister from their destructors during program exit.
State& st() {
    static State* s = new State;
    return *s;
}

// Language names become file names, so nothing else may reach the file system: letters, digits, spaces, '_' and '-' only.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast matters: passing a negative char to isalnum is undefined, and bytes of non-ASCII
    // names can be negative.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-';
    });
}

std::string tablePath(const std::string& name) { return App::contentDir() + "/localisation/" + name + ".json"; }

// The returned pointer survives the loading of other languages, as map nodes do not move, but not
// reset(), which clears the tables.
const Table* table(const std::string& name) {
    auto& s = st();
    auto it = s.tables.find(name);
    if (it != s.tables.end()) return it->second ? &*it->second : nullptr;
    // Has to come before the path is built: a name like "../x" is refused here for its dots and
    // slash.
    if (!validName(name)) return nullptr;
    std::error_code ec;
    if (!fs::is_regular_file(tablePath(name), ec)) return nullptr;
    // An unreadable table counts as no language, so it can never be chosen.
    Json j;
    std::string error;
    if (!json::parseFile(tablePath(name), j, &error)) {
        Log::error("[Localization] Cannot read " + tablePath(name) + ": " + error);
        s.tables.emplace(name, std::nullopt);
        return nullptr;
    }
    if (!j.is_object()) {
        Log::error("[Localization] " + tablePath(name) + " is not a JSON object of term -> text");
        s.tables.emplace(name, std::nullopt);
        return nullptr;
    }
    Table t;
    for (auto e = j.begin(); e != j.end(); ++e) t[e.key()] = json::asString(e.value());
    // Points at the table stored in the map, not at the local one, which has been moved from.
    return &*s.tables.emplace(name, std::move(t)).first->second;
}

bool paramChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

LocalizationParameterProvider::~LocalizationParameterProvider() { Localization::unregisterProvider(this); }

const std::string& Localization::currentLanguage() { return st().current; }

bool Localization::setLanguage(const std::string& name) {
    if (!hasLanguage(name)) {
        Log::warning("[Localization] No such language: " + name);
        return false;
    }
    if (st().current != name) {
        st().current = name;
        Log::info("[Localization] Language: " + name);
    }
    // Runs even when the language was already current, so setting the same name again refreshes
    // the texts.
    localizeAll();
    return true;
}

bool Localization::hasLanguage(const std::string& name) { return table(name) != nullptr; }

std::vector<std::string> Localization::languages() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code passed, a missing folder gives an empty range instead of an exception.
    for (auto& e : fs::directory_iterator(App::contentDir() + "/localisation", ec)) {
        if (e.path().extension() != ".json") continue;
        std::string name = e.path().stem().string();
        // hasLanguage parses each table not read yet, so unreadable files are left out and the
        // first call costs the reading of them all.
        if (validName(name) && hasLanguage(name)) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string Localization::translate(const std::string& term, bool& found) {
    // An entry with an empty text still counts as found and stops the fallback to English.
    for (const std::string& lang : {st().current, std::string(defaultLanguage())}) {
        if (const Table* t = table(lang)) {
            auto it = t->find(term);
            if (it != t->end()) {
                found = true;
                return it->second;
            }
        }
    }
    found = false;
    return "";
}

std::string Localization::getTranslation(const std::string& term) {
    bool found = false;
    std::string text = translate(term, found);
    // insert reports true only for a term not yet in the set, which gives one warning per term.
    // Changing the language does not clear the set.
    if (!found && st().warned.insert(term).second)
        Log::warning("[Localization] Missing term \"" + term + "\" in " + st().current);
    return text;
}

std::optional<std::string> Localization::parameterValue(const std::string& name, LocalizationParameterProvider* local) {
    if (local)
        if (auto v = local->getParameterValue(name)) return v;
    // A copy: a provider may register or unregister others while answering.
    auto providers = st().providers;
    for (auto* p : providers) {
        if (p == local) continue;
        // An answer from an earlier provider may have destroyed this one, so the copied pointer is
        // used only if it is still registered. One registered meanwhile is not asked in this
        // round.
        auto& live = st().providers;
        if (std::find(live.begin(), live.end(), p) == live.end()) continue;
        if (auto v = p->getParameterValue(name)) return v;
    }
    return std::nullopt;
}

// For "Level {N}!" with N = "5": open is 6 and j stops at 8, so "Level " and then "5" are
// appended, i becomes 9, and the tail "!" is added after the loop.
std::string Localization::applyParameters(const std::string& text, LocalizationParameterProvider* local) {
    if (text.find('{') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        size_t j = open + 1;
        while (j < text.size() && paramChar(text[j])) ++j;
        out.append(text, i, open - i);
        // At least one name character and a closing brace right after are required, so "{}" and
        // "{a b}" stay plain text.
        if (j < text.size() && text[j] == '}' && j > open + 1) {
            std::string name = text.substr(open + 1, j - open - 1);
            if (auto v = parameterValue(name, local)) out += *v;
            else out.append(text, open, j - open + 1);
            i = j + 1;
        } else {
            // Only the brace is copied and the scan resumes right behind it, so in "{{N}" the
            // second brace can still open a parameter.
            out += '{';
            i = open + 1;
        }
    }
    out.append(text, i, std::string::npos);
    return out;
}

void Localization::registerProvider(LocalizationParameterProvider* provider) {
    if (!provider) return;
    auto& p = st().providers;
    if (std::find(p.begin(), p.end(), provider) == p.end()) p.push_back(provider);
}

void Localization::unregisterProvider(LocalizationParameterProvider* provider) {
    auto& p = st().providers;
    // Erases nothing when the provider is not listed, so the destructor can call this whether or
    // not it ever registered.
    p.erase(std::remove(p.begin(), p.end(), provider), p.end());
}

size_t Localization::providerCount() { return st().providers.size(); }

void Localization::localizeAll() {
    // A language set before any world exists is still switched; there is just nothing to refresh.
    if (!World::exists()) return;
    std::vector<Ref<Localize>> all;
    for (Localize* l : World::current().findObjectsOfType<Localize>()) all.emplace_back(l);
    // Each reference is tested right before its call, since delivering one text may run code that
    // removes another.
    for (auto& l : all)
        if (l) l->onLocalize();
}

std::string Localization::preferencesPath() { return App::persistentDataPath() + "/localisation.json"; }

// Takes the leading letters in lower case: "es_MX" gives "es" and so "Spanish". The whole run must
// match, so "eng" gives "".
std::string Localization::languageForLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::map<std::string, std::string> names = {{"en", "English"}, {"tr", "Turkish"}, {"es", "Spanish"}};
    auto it = names.find(code);
    return it == names.end() ? "" : it->second;
}

std::optional<std::string> Localization::systemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return std::nullopt;
    std::optional<std::string> found;
    // SDL ends the list with an entry whose language is null. The order is the user's preference,
    // so the first match wins.
    for (SDL_Locale* l = locales; l->language && !found; ++l) {
        std::string name = languageForLocale(l->language);
        if (!name.empty() && hasLanguage(name)) found = name;
    }
    SDL_free(locales);
    return found;
}

bool Localization::chooseLanguage(const std::string& name) {
    // An unknown name stops here, before the preferences file is touched.
    if (!setLanguage(name)) return false;
    // Replaced as the save document is, so a crash leaves the old choice or the new one.
    const std::string path = preferencesPath();
    Json j = Json::object();
    j["language"] = name;
    std::string reason;
    if (!AtomicFile::replace(path, json::write(j) + "\n", reason)) {
        Log::error("[Localization] Cannot keep the chosen language: " + reason);
        return false;
    }
    return true;
}

void Localization::loadChosenLanguage() {
    const std::string path = preferencesPath();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        std::optional<std::string> system = systemLanguage();
        const std::string name = system ? *system : defaultLanguage();
        Log::info("[Localization] No language chosen yet; using " + name + (system ? " (system language)" : ""));
        // The system's language is not written to the file, so it is worked out afresh at each
        // start until the player chooses.
        setLanguage(name);
        return;
    }
    Json j;
    std::string error;
    std::string problem;
    // The order of these checks matters: the name is read as a string only once it is known to be
    // one. The logged name is cut to 64 characters to keep the message short.
    if (!json::parseFile(path, j, &error, FileRead::kDataFileBytes)) problem = "cannot be read: " + error;
    else if (!j.is_object() || !j.contains("language") || !j["language"].is_string()) problem = "holds no language name";
    else if (!hasLanguage(j["language"].get<std::string>()))
        problem = "names an unknown language \"" + j["language"].get<std::string>().substr(0, 64) + "\"";
    if (!problem.empty()) {
        Log::warning("[Localization] " + path + " " + problem + "; using English");
        setLanguage(defaultLanguage());
        return;
    }
    setLanguage(j["language"].get<std::string>());
}

// Texts already shown are not delivered again, and a table that failed to load gets another try on
// its next use.
void Localization::reset() {
    auto& s = st();
    s.current = defaultLanguage();  // providers stay: they belong to live components
    s.tables.clear();
    s.warned.clear();
}

}  // namespace engine
