// Every screen and popup walked in each language (the UI dump gives every text on them): no text
// stays English where its term says otherwise, and every term of the tables is used somewhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/TempDataDir.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localization.h"
#include "game/core/GameController.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ThemeManager.h"
#include "support/Files.h"
#include "support/FirstStart.h"
#include "support/ScreenWalk.h"

namespace fs = std::filesystem;
using engine::Localization;

namespace {

using Table = std::map<std::string, std::string>;

Table table(const std::string& language) {
    engine::Json j;
    EXPECT_TRUE(engine::json::parseFile(engine::App::contentDir() + "/localisation/" + language + ".json", j)) << language;
    Table out;
    if (j.is_object())
        for (auto e = j.begin(); e != j.end(); ++e) out[e.key()] = engine::json::asString(e.value());
    return out;
}

// A term's text as a pattern that matches it with any values in its {NAME} parameters.
std::regex pattern(const std::string& text) {
    static const std::regex parameter(R"(\\\{[A-Za-z0-9_]+\\\})");
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    const std::string escaped = std::regex_replace(text, special, R"(\$&)");
    return std::regex("^" + std::regex_replace(escaped, parameter, ".+") + "$");
}

// Words of two or more letters: what a reader reads as language. Numbers, "x3", "+1", "X" are not.
bool hasWords(const std::string& text) {
    static const std::regex word(R"((?:[A-Za-z]|[\xC3-\xC5][\x80-\xBF]){2,})");
    return std::regex_search(text, word);
}

struct Walked {
    // stop -> (path#copy -> text)
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::set<std::string> themeNames, praiseTerms, catalogueTerms;
};

Walked walkIn(const std::string& language) {
    TempDataDir data;
    // A returning player with some progress and coins, first-start questions answered; the
    // gameplay tutorial not yet seen, so it shows at play.
    std::filesystem::create_directories(data.path);
    std::ofstream(data.file("save.json")) << R"({"game_manager":{"last_level_completed":2,"num_coins":150}})";
    answerFirstStart(data.path);
    {
        // answerFirstStart marks the tutorial seen; this walk wants it shown at play.
        engine::Json doc = engine::Json::parse(readFile(data.file("save.json")));
        doc["tutorial_manager"]["gameplayCompleted"] = false;
        std::ofstream(data.file("save.json")) << doc.dump();
    }
    Localization::reset();
    EXPECT_TRUE(Localization::chooseLanguage(language));
    Walked out;
    game::HeadlessSession session;
    EXPECT_TRUE(session.loadMainScene());
    screenwalk::walk(session, [&](const std::string& stop) {
        std::map<std::string, int> copies;
        for (const engine::Json& e : uidump::read(session.world())) {
            if (!e.contains("text") || !e["text"].is_string()) continue;
            const std::string path = e["path"];
            const std::string key = path + "#" + std::to_string(copies[path]++);
            out.texts[stop][key] = e["text"].get<std::string>();
        }
    });
    for (const auto& theme : game::ThemeManager::Instance()->Themes()) out.themeNames.insert(theme.name);
    for (const std::string& word : session.gameController()->congratTextsArray) out.praiseTerms.insert(game::GameController::PraiseTerm(word));
    for (const auto& category : game::ShopManager::Instance()->Categories()) {
        out.catalogueTerms.insert(category.TitleTerm());
        for (const auto& item : category.items) out.catalogueTerms.insert(item.TitleTerm());
    }
    session.world().applicationQuit();
    Localization::reset();
    return out;
}

const Walked& walked(const std::string& language) {
    static std::map<std::string, Walked> cache;
    auto it = cache.find(language);
    if (it == cache.end()) it = cache.emplace(language, walkIn(language)).first;
    return it->second;
}

}  // namespace

TEST(LanguageWalk, NoScreenOrPopupShowsEnglishWhereItsTermSaysOtherwise) {
    const Walked& english = walked("English");
    ASSERT_GT(english.texts.size(), 20u) << "the walk reached too few stops";
    const Table en = table("English");
    for (const char* language : {"Turkish", "Spanish"}) {
        SCOPED_TRACE(language);
        const Walked& other = walked(language);
        const Table tr = table(language);
        // Texts a language may share with English: terms it writes the same ("Facebook", "OK" in
        // some), and the theme names, which are names.
        std::vector<std::regex> same;
        for (const auto& [term, text] : en)
            if (tr.count(term) && tr.at(term) == text) same.push_back(pattern(text));
        for (const std::string& name : english.themeNames) same.push_back(pattern(name));
        EXPECT_EQ(other.texts.size(), english.texts.size()) << "the walks reached different stops";
        for (const auto& [stop, texts] : other.texts) {
            auto englishStop = english.texts.find(stop);
            if (englishStop == english.texts.end()) continue;
            for (const auto& [key, text] : texts) {
                auto it = englishStop->second.find(key);
                if (it == englishStop->second.end() || it->second != text || !hasWords(text)) continue;
                bool shared = false;
                for (const std::regex& r : same) shared = shared || std::regex_match(text, r);
                EXPECT_TRUE(shared) << stop << ": " << key << " shows \"" << text << "\" as in English";
            }
        }
    }
}

TEST(LanguageWalk, EveryTermIsShownOrNamedByTheContentOrTheCode) {
    const Walked& english = walked("English");
    std::set<std::string> used = english.praiseTerms;
    used.insert(english.catalogueTerms.begin(), english.catalogueTerms.end());
    const Table en = table("English");
    for (const auto& [term, text] : en) {
        const std::regex r = pattern(text);
        for (const auto& [stop, texts] : english.texts)
            for (const auto& [key, shown] : texts)
                if (!used.count(term) && std::regex_match(shown, r)) used.insert(term);
    }
    // Terms a state the walk does not reach shows (a failed feedback file, an update offer):
    // named by the content's localised texts or handed to a translation by the code.
    auto scan = [&](const fs::path& root, const std::regex& re, std::initializer_list<const char*> extensions) {
        for (auto& e : fs::recursive_directory_iterator(root)) {
            const std::string ext = e.path().extension().string();
            if (std::find_if(extensions.begin(), extensions.end(), [&](const char* x) { return ext == x; }) == extensions.end()) continue;
            if (e.path().parent_path().filename() == "localisation") continue;
            const std::string text = readFile(e.path());
            for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m) used.insert((*m)[1].str());
        }
    };
    // In content: a localised text's term, or a line given as a term (the toolbox's speech bubble).
    scan(engine::App::contentDir(), std::regex(R"re("(?:term|text)":\s*"([^"]+)")re"), {".json"});
    // In the code: any literal that spells a term (a translation call, or a table of terms).
    const std::regex call(R"re("([a-z][a-z0-9_]*)")re");
    for (const char* folder : {"game", "app"}) scan(fs::path(FD_SOURCE_DIR) / folder, call, {".cpp", ".h"});
    for (const auto& [term, text] : en) EXPECT_TRUE(used.count(term)) << "\"" << term << "\" (" << text << ") is used by no screen or code";
}

TEST(LanguageWalk, CatalogueNamesAndPraiseComeInThePlayersLanguage) {
    const Table en = table("English");
    const Walked& english = walked("English");
    for (const char* language : {"Turkish", "Spanish"}) {
        const Table tr = table(language);
        std::set<std::string> terms = english.catalogueTerms;
        terms.insert(english.praiseTerms.begin(), english.praiseTerms.end());
        for (const std::string& term : terms) {
            ASSERT_TRUE(en.count(term)) << term << " has no English text";
            ASSERT_TRUE(tr.count(term)) << term << " is missing from " << language;
        }
    }
}
