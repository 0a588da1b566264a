/*
 * Checks the translation tables and the way the game picks its language. The first group loads the
 * table of each language and compares it with the others and with the terms found in content files
 * and in source text. The second group starts the language choice afresh with a controlled system
 * locale and preferences file: a saved choice wins, without one the system language is tried, and
 * English is the fallback. Localisation state is static, so the fixture resets it around each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/TempDataDir.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localization.h"
#include "support/LogCapture.h"

using engine::Localization;
namespace fs = std::filesystem;

namespace {

const char* kLanguages[] = {"English", "Turkish", "Spanish"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::map<std::string, std::string> table(const std::string& language) {
    engine::Json j;
    // A failed parse is recorded but does not stop the test; the table then comes back empty and
    // its terms show up as missing.
    EXPECT_TRUE(engine::json::parseFile(engine::App::contentDir() + "/localisation/" + language + ".json", j)) << language;
    std::map<std::string, std::string> out;
    if (j.is_object())
        for (auto e = j.begin(); e != j.end(); ++e) out[e.key()] = engine::json::asString(e.value());
    return out;
}

// Every "term" of a localised text in the content, with the file it is in.
void contentTerms(const engine::Json& node, const std::string& file, std::multimap<std::string, std::string>& out) {
    if (node.is_object()) {
        if (engine::json::getString(node, "type") == "Localize" && node.contains("term"))
            out.emplace(engine::json::getString(node, "term"), file);
        for (auto& v : node) contentTerms(v, file, out);
    } else if (node.is_array()) {
        for (auto& v : node) contentTerms(v, file, out);
    }
}

// The language environment SDL reads, replaced for one test and put back afterwards.
struct SystemLocale {
    // An empty optional means the variable was not set, which differs from set to an empty text
    // and is restored by unsetting it.
    std::map<std::string, std::optional<std::string>> saved;
    explicit SystemLocale(const char* language) {
        // All four are cleared because the others can take precedence over LANG; a value left over
        // from the host would decide the result.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
            ::unsetenv(name);
        }
        if (language) ::setenv("LANG", language, 1);
    }
    ~SystemLocale() {
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
};

// The reset before each test drops a language left by an earlier one, and the one after keeps this
// test's language from leaking on.
struct LanguageTest : ::testing::Test {
    TempDataDir data;
    void SetUp() override { Localization::reset(); }
    void TearDown() override { Localization::reset(); }
    void writePreferences(const std::string& text) { std::ofstream(Localization::preferencesPath(), std::ios::binary) << text; }
};

}  // namespace

TEST(Languages, EveryTableHasEveryTermWithAText) {
    std::set<std::string> all;
    for (const char* language : kLanguages)
        for (auto& [term, text] : table(language)) all.insert(term);
    // Without a term the loops below would pass with nothing checked.
    ASSERT_FALSE(all.empty());
    for (const char* language : kLanguages) {
        auto t = table(language);
        for (const std::string& term : all) {
            auto it = t.find(term);
            // A fatal check, because the next line dereferences the iterator.
            ASSERT_NE(it, t.end()) << "\"" << term << "\" is missing from " << language;
            EXPECT_FALSE(it->second.empty()) << "\"" << term << "\" is empty in " << language;
        }
    }
}

TEST(Languages, EveryTermTheContentAndTheCodeUseIsInAllThreeTables) {
    std::multimap<std::string, std::string> used;
    const fs::path content = engine::App::contentDir();
    for (auto& e : fs::recursive_directory_iterator(content)) {
        // The tables are what is being checked, so their own folder is not searched for uses.
        if (e.path().extension() != ".json" || e.path().parent_path().filename() == "localisation") continue;
        engine::Json j;
        if (engine::json::parseFile(e.path().string(), j)) contentTerms(j, e.path().lexically_relative(content).string(), used);
    }
    // Terms named in the code: the literal handed to a translation or to a localised text.
    const std::regex call(R"((?:getTranslation|translate|setTerm|setParameterTerm)\(\s*"([^"]+)\")");
    const fs::path source = FD_SOURCE_DIR;
    for (const char* folder : {"game", "app"})
        for (auto& e : fs::recursive_directory_iterator(source / folder)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            const std::string text = readFile(e.path());
            // Group 1 is the text between the quotes, so translate("level") yields level; a term
            // built at run time is not matched.
            for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
                used.emplace((*m)[1].str(), e.path().lexically_relative(source).string());
        }
    for (const char* language : kLanguages) {
        auto t = table(language);
        // The multimap keeps a term once for each use, so a missing one is reported together with
        // the files that need it.
        for (auto& [term, where] : used) EXPECT_TRUE(t.count(term)) << "\"" << term << "\" (" << where << ") is missing from " << language;
    }
}

TEST(Languages, LocaleCodesNameTheThreeLanguages) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"en", "English"}, {"en_GB", "English"}, {"tr", "Turkish"}, {"tr_TR.UTF-8", "Turkish"},
                 {"es-MX", "Spanish"}, {"ES", "Spanish"},  {"fr", ""},        {"", ""},
                 {"C", ""},            {"esperanto", ""}};
    // Region, encoding and letter case do not matter, but the language part must match as a whole:
    // "esperanto" begins with es and is still not Spanish.
    for (const Case& c : cases) EXPECT_EQ(Localization::languageForLocale(c.locale), c.language) << c.locale;
}

TEST_F(LanguageTest, AFirstStartTakesTheSystemLanguageWhenTheGameHasIt) {
    struct Case {
        const char* lang;
        const char* expected;
    } cases[] = {{"tr_TR.UTF-8", "Turkish"}, {"es_ES.UTF-8", "Spanish"}, {"en_US.UTF-8", "English"},
                 {"fr_FR.UTF-8", "English"}, {"C.UTF-8", "English"},     {nullptr, "English"}};
    for (const Case& c : cases) {
        // Built inside the loop, so the host's variables are back before the next case sets its
        // own.
        SystemLocale locale(c.lang);
        Localization::reset();
        Localization::loadChosenLanguage();
        EXPECT_EQ(Localization::currentLanguage(), c.expected) << (c.lang ? c.lang : "(no locale)");
        EXPECT_FALSE(fs::exists(Localization::preferencesPath())) << "nothing was chosen yet";
    }
}

TEST_F(LanguageTest, TheChosenLanguageIsKeptInItsOwnFileAndWinsOverTheSystem) {
    ASSERT_TRUE(Localization::chooseLanguage("Turkish"));
    EXPECT_EQ(readFile(Localization::preferencesPath()), "{\"language\":\"Turkish\"}\n");
    EXPECT_FALSE(fs::exists(data.file("save.json"))) << "the save document holds no language";

    // The system now says Spanish, so Turkish can only come from the saved file.
    SystemLocale locale("es_ES.UTF-8");
    Localization::reset();
    Localization::loadChosenLanguage();
    EXPECT_EQ(Localization::currentLanguage(), "Turkish");

    EXPECT_FALSE(Localization::chooseLanguage("Klingon"));
    EXPECT_EQ(readFile(Localization::preferencesPath()), "{\"language\":\"Turkish\"}\n");
}

TEST_F(LanguageTest, ADamagedOrUnknownChoiceFallsBackToEnglishWithALogLine) {
    struct Case {
        const char* file;
        const char* problem;
    } cases[] = {
        {"{\"language\":", "cannot be read"},
        {"", "cannot be read"},
        {"[\"Turkish\"]", "holds no language name"},
        {"{\"language\":5}", "holds no language name"},
        {"{\"lang\":\"Turkish\"}", "holds no language name"},
        {"{\"language\":\"Klingon\"}", "names an unknown language \"Klingon\""},
        {"{\"language\":\"../localisation/Turkish\"}", "names an unknown language"},
        {"{\"language\":\"turkish\"}", "names an unknown language"},
    };
    SystemLocale locale("tr_TR.UTF-8");  // a damaged choice is not replaced by the system's
    for (const Case& c : cases) {
        Localization::reset();
        // The language starts as Spanish and the system asks for Turkish, so English can only be
        // the fallback set by this load.
        ASSERT_TRUE(Localization::setLanguage("Spanish"));
        // Names are matched exactly: lower-case turkish and a path ending in Turkish both count as
        // unknown.
        writePreferences(c.file);
        LogCapture log;
        Localization::loadChosenLanguage();
        EXPECT_EQ(Localization::currentLanguage(), "English") << c.file;
        EXPECT_TRUE(log.contains(c.problem)) << c.file;
        EXPECT_TRUE(log.contains("using English")) << c.file;
    }
}
