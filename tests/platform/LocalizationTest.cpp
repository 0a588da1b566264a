/*
 * Checks translation tables, parameter replacement and the components that show translated text.
 * The fixture writes small tables into a temporary content folder and points App at it; a lookup
 * then goes from the current language to English, and names in braces are filled in from a local
 * provider and the registered ones. The current language, the provider list and the text applier
 * are shared by the whole process, so a case must not leave its own behind. The last test works on
 * the shipped tables instead.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localization.h"
#include "engine/services/Localize.h"
#include "engine/services/LocalizeParams.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "tests/platform/TempDir.h"

using namespace engine;

namespace {

// Answers from a plain map. A name that is not in the map gives nullopt, which differs from a
// known name with an empty value.
struct FixedProvider : LocalizationParameterProvider {
    std::map<std::string, std::string> values;
    int asked = 0;
    std::optional<std::string> getParameterValue(const std::string& name) override {
        ++asked;
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
};

// Small tables of our own, so the tests do not depend on the shipped texts.
class LocalizationTest : public ::testing::Test {
protected:
    TempDir content;
    std::string previousContent;
    // The folder must be switched before the reset, so that the service starts again from these
    // tables. Broken.json is cut off, List.json holds an array instead of an object, and
    // outside.json lies one level above the localisation folder; the refusal test needs all three.
    void SetUp() override {
        previousContent = App::contentDir();
        content.write("localisation/English.json",
                      R"({"hello":"Hello","level":"LEVEL {LEVEL_NUMBER}","only_en":"English only","store":"Rate us on {STORE}"})");
        content.write("localisation/Turkish.json", R"({"hello":"Merhaba","level":"SEVİYE {LEVEL_NUMBER}"})");
        content.write("localisation/Broken.json", R"({"hello": )");
        content.write("localisation/List.json", R"(["hello"])");
        content.write("outside.json", R"({"hello":"outside"})");
        App::setContentDir(content.str());
        Localization::reset();
    }
    // Same order as in SetUp: path first, then reset, so that later tests start from the earlier
    // content folder.
    void TearDown() override {
        App::setContentDir(previousContent);
        Localization::reset();
    }
};

}  // namespace

TEST_F(LocalizationTest, StartsInEnglishAndTranslatesTerms) {
    EXPECT_EQ(Localization::currentLanguage(), "English");
    bool found = false;
    EXPECT_EQ(Localization::translate("hello", found), "Hello");
    EXPECT_TRUE(found);
    // found is still true from the lookup above, so this also shows that a miss sets it back to
    // false.
    EXPECT_EQ(Localization::translate("nope", found), "");
    EXPECT_FALSE(found);
}

TEST_F(LocalizationTest, SwitchingLanguageAndFallingBackToEnglish) {
    ASSERT_TRUE(Localization::setLanguage("Turkish"));
    EXPECT_EQ(Localization::currentLanguage(), "Turkish");
    EXPECT_EQ(Localization::getTranslation("hello"), "Merhaba");
    EXPECT_EQ(Localization::getTranslation("only_en"), "English only");
    ASSERT_TRUE(Localization::setLanguage("English"));
    EXPECT_EQ(Localization::getTranslation("hello"), "Hello");
}

TEST_F(LocalizationTest, UnknownUnreadableOrUnsafeLanguagesAreRefused) {
    LogCapture log;
    ASSERT_TRUE(Localization::setLanguage("Turkish"));
    // Spanish has no table in this folder, Broken and List cannot be used as one, and the two
    // names with ".." lead to outside.json, which would be a valid table. After each refusal the
    // language stays Turkish.
    for (const char* name : {"Spanish", "Broken", "List", "", "../outside", "localisation/../../outside", "English.json"}) {
        EXPECT_FALSE(Localization::hasLanguage(name)) << name;
        EXPECT_FALSE(Localization::setLanguage(name)) << name;
        EXPECT_EQ(Localization::currentLanguage(), "Turkish") << name;
    }
    EXPECT_TRUE(log.contains("Cannot read"));
    EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"English", "Turkish"}));
}

TEST_F(LocalizationTest, MissingTermIsReportedOnce) {
    LogCapture log;
    EXPECT_EQ(Localization::getTranslation("nope"), "");
    EXPECT_EQ(Localization::getTranslation("nope"), "");
    EXPECT_EQ(log.count("[Localization] Missing term \"nope\" in English"), 1);
}

struct ParamCase { const char* text; const char* expected; };

TEST_F(LocalizationTest, NamedParametersAreReplaced) {
    FixedProvider p;
    p.values = {{"A", "1"}, {"B", "two"}, {"LOOP", "{A}"}, {"EMPTY", ""}};
    Localization::registerProvider(&p);
    // A known name with an empty value vanishes, as in {EMPTY}, while an unknown name stays with
    // its braces. Unclosed or empty braces are plain text. In {{A}} the outer braces are kept and
    // the inner pair is replaced, which gives {1}.
    const ParamCase cases[] = {
        {"no parameters", "no parameters"},
        {"{A}", "1"},
        {"x{A}y{B}z", "x1ytwoz"},
        {"{UNKNOWN} stays", "{UNKNOWN} stays"},
        {"{LOOP}", "{A}"},          // values are not expanded again
        {"[{EMPTY}]", "[]"},
        {"{", "{"},
        {"{}", "{}"},
        {"{A", "{A"},
        {"{{A}}", "{1}"},
        {"{A B}", "{A B}"},
        {"}{A}{", "}1{"},
    };
    for (const auto& c : cases) EXPECT_EQ(Localization::applyParameters(c.text), c.expected) << c.text;
    Localization::unregisterProvider(&p);
}

TEST_F(LocalizationTest, LocalParametersWinThenProvidersInRegistrationOrder) {
    FixedProvider first, second, local;
    first.values = {{"X", "first"}};
    second.values = {{"X", "second"}, {"Y", "second"}};
    local.values = {{"Z", "local"}};
    Localization::registerProvider(&first);
    Localization::registerProvider(&second);
    Localization::registerProvider(&first);  // once only
    EXPECT_EQ(Localization::providerCount(), 2u);
    // first answers X because it was registered before second; it has no Y, so second is asked; Z
    // is found only in local.
    EXPECT_EQ(Localization::applyParameters("{X} {Y} {Z}", &local), "first second local");
    local.values["X"] = "mine";
    EXPECT_EQ(Localization::applyParameters("{X}", &local), "mine");
    Localization::unregisterProvider(&first);
    // One unregister is enough although first was registered twice; a leftover entry would still
    // answer "first".
    EXPECT_EQ(Localization::applyParameters("{X}"), "second");
    Localization::unregisterProvider(&second);
    EXPECT_EQ(Localization::providerCount(), 0u);
}

TEST_F(LocalizationTest, DestroyedProviderLeavesTheList) {
    {
        FixedProvider p;
        p.values = {{"A", "1"}};
        Localization::registerProvider(&p);
        EXPECT_EQ(Localization::providerCount(), 1u);
    }
    // FixedProvider has no destructor of its own, so leaving the list has to come from its base
    // class.
    EXPECT_EQ(Localization::providerCount(), 0u);
    EXPECT_EQ(Localization::applyParameters("{A}"), "{A}");
}

TEST_F(LocalizationTest, LocalizeDeliversThroughSinkOrTextApplier) {
    TestWorld t;
    std::vector<std::pair<std::string, std::string>> applied;
    // The applier is one static hook shared by the Localize components, and this one holds
    // references to locals, so it has to be cleared before the test returns.
    Localize::setTextApplier([&](GameObject& g, const std::string& text) {
        applied.emplace_back(g.name, text);
        return true;
    });

    auto* viaApplier = t.make("Title")->addComponent<Localize>();
    viaApplier->setTerm("hello");
    EXPECT_EQ(viaApplier->text(), "Hello");
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), (std::pair<std::string, std::string>{"Title", "Hello"}));

    std::vector<std::string> sunk;
    auto* viaSink = t.make("Label")->addComponent<Localize>();
    viaSink->sink = [&](const std::string& s) { sunk.push_back(s); };
    size_t appliedBefore = applied.size();
    viaSink->setTerm("hello");
    EXPECT_EQ(sunk, (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(applied.size(), appliedBefore);  // the sink wins over the applier

    Localize::setTextApplier(nullptr);
}

TEST_F(LocalizationTest, ChangingLanguageRelocalisesActiveTextsAndInactiveOnesOnActivation) {
    TestWorld t;
    auto* shown = t.make("Shown")->addComponent<Localize>();
    shown->setTerm("hello");
    auto* hiddenObj = t.make("Hidden");
    auto* hidden = hiddenObj->addComponent<Localize>();
    // The term is set while the object is still active, so "Hello" is already its text when it
    // gets hidden.
    hidden->setTerm("hello");
    hiddenObj->setActive(false);

    ASSERT_TRUE(Localization::setLanguage("Turkish"));
    EXPECT_EQ(shown->text(), "Merhaba");
    EXPECT_EQ(hidden->text(), "Hello");
    hiddenObj->setActive(true);
    EXPECT_EQ(hidden->text(), "Merhaba");
}

TEST_F(LocalizationTest, LocalizeParamsFeedTheirOwnText) {
    TestWorld t;
    auto* obj = t.make("LevelText");
    auto* params = obj->addComponent<LocalizeParams>();
    auto* text = obj->addComponent<Localize>();
    text->setTerm("level");
    EXPECT_EQ(text->text(), "LEVEL {LEVEL_NUMBER}");
    // No refresh is asked for by hand: setting the value must update the Localize on the same
    // object.
    params->setParameterValue("LEVEL_NUMBER", "5");
    EXPECT_EQ(text->text(), "LEVEL 5");
    ASSERT_TRUE(Localization::setLanguage("Turkish"));
    EXPECT_EQ(text->text(), "SEVİYE 5");

    // Another object's parameters do not leak into this text.
    auto* other = t.make("Other")->addComponent<LocalizeParams>();
    other->setParameterValue("LEVEL_NUMBER", "9");
    Localization::localizeAll();
    EXPECT_EQ(text->text(), "SEVİYE 5");
}

TEST_F(LocalizationTest, GlobalLocalizeParamsServeEveryTextWhileEnabled) {
    TestWorld t;
    auto* global = t.make("Store")->addComponent<LocalizeParams>();
    global->isGlobal = true;
    // isGlobal was set after the component was added, so it takes a new enable to act on the flag.
    global->setEnabled(false);
    global->setEnabled(true);  // registers on enable
    auto* text = t.make("Msg")->addComponent<Localize>();
    text->setTerm("store");
    EXPECT_EQ(text->text(), "Rate us on {STORE}");
    global->setParameterValue("STORE", "Google Play");
    EXPECT_EQ(text->text(), "Rate us on Google Play");
    global->setEnabled(false);
    EXPECT_EQ(Localization::providerCount(), 0u);
}

TEST_F(LocalizationTest, MissingTermKeepsTheShownText) {
    TestWorld t;
    LogCapture log;
    auto* text = t.make("T")->addComponent<Localize>();
    int delivered = 0;
    text->sink = [&](const std::string&) { ++delivered; };
    text->setTerm("hello");
    text->setTerm("nope");
    // "nope" is in no table, not even English, so nothing is delivered for it: the count stays at
    // the 1 from "hello".
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_TRUE(log.contains("Missing term \"nope\""));
}

// The shipped tables: every language has the English terms, with the same parameters.
TEST(ShippedLocalisation, LanguagesHaveTheSameTermsAndParameters) {
    // No fixture here: the reset makes the service forget earlier cases, and contentDir() must be
    // the folder that TearDown put back.
    Localization::reset();
    const std::string dir = App::contentDir() + "/localisation/";
    Json english;
    ASSERT_TRUE(json::parseFile(dir + "English.json", english));
    const std::regex param("\\{[A-Za-z0-9_]+\\}");
    // Collects the braced names as a set, so a translation may change their order or repeat one,
    // but not drop or rename any.
    auto params = [&](const std::string& s) {
        std::set<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), param); it != std::sregex_iterator(); ++it) out.insert(it->str());
        return out;
    };
    for (const char* lang : {"Turkish", "Spanish"}) {
        ASSERT_TRUE(Localization::hasLanguage(lang)) << lang;
        Json table;
        ASSERT_TRUE(json::parseFile(dir + lang + ".json", table));
        for (auto it = english.begin(); it != english.end(); ++it) {
            ASSERT_TRUE(table.contains(it.key())) << lang << " lacks " << it.key();
            EXPECT_EQ(params(table[it.key()].get<std::string>()), params(it.value().get<std::string>())) << lang << " " << it.key();
        }
        // Each English term was found above, so equal sizes mean the table has no extra ones.
        EXPECT_EQ(table.size(), english.size()) << lang;
    }
    for (const char* term : {"rate_us_google_play", "award_your_award", "tutorial_gameplay", "tutorial_tile",
                             "tutorial_shuffle", "tutorial_letter", "tutorial_extraword", "theme_unlock_level"})
        EXPECT_TRUE(english.contains(term)) << term;
}
