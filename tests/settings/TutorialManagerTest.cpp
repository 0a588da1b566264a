/*
 * Checks how the tutorial manager reads and stores its completion flags in save.json, and which
 * step it builds for each named tutorial. The Tutorials fixture can write a save file first, then
 * creates the save manager and after it the tutorial manager, so the record is on disk before
 * either exists. Tests on stored data go through savedText, which saves and returns the file's
 * text, so they compare what was really written.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/TempDataDir.h"
#include "engine/services/Localization.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "support/TestWorld.h"

using game::TutorialManager;
using game::TutorialModel;
using Name = TutorialModel::TutorialName;
using Position = TutorialModel::TextPosition;

namespace {
// Members are destroyed in reverse order, so the data directory, declared first, outlives the
// world whose managers use it.
struct Tutorials {
    TempDataDir data;
    TestWorld t;
    TutorialManager* manager;
    explicit Tutorials(const std::string& saved = "") {
        // The temporary stream closes at the end of this statement, so the save is complete on
        // disk before SaveManager is created.
        if (!saved.empty()) std::ofstream(data.file("save.json")) << saved;
        t.make("SaveManager")->addComponent<game::SaveManager>();
        manager = t.make("TutorialManager")->addComponent<TutorialManager>();
    }
    // Forces a save first, so flags changed in memory since loading are in the text returned.
    std::string savedText() {
        game::SaveManager::Instance()->Save();
        std::ifstream in(data.file("save.json"));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};
}  // namespace

TEST(TutorialManager, WithoutARecordNoTutorialIsDoneAndTheRecordHasAllFiveFlags) {
    Tutorials t;
    EXPECT_FALSE(t.manager->gameplayCompleted);
    // Matches the record as one piece of text, so key order, spacing and the closing brace count
    // as well as the values. A renamed, reordered or added flag fails here.
    EXPECT_NE(t.savedText().find(R"("tutorial_manager":{"gameplayCompleted":false,"letterHintCompleted":false,)"
                                 R"("shuffleHintCompleted":false,"tileHintCompleted":false,"extraWordsCompleted":false})"),
              std::string::npos);
}

TEST(TutorialManager, TheRecordIsReadBackAndTheLifecycleSetsTheGameplayFlag) {
    // Only two of the five flags are in this record; the others are left out on purpose to show
    // how a missing key is read.
    Tutorials t(R"({"tutorial_manager":{"gameplayCompleted":true,"tileHintCompleted":true}})");
    EXPECT_TRUE(t.manager->gameplayCompleted);
    EXPECT_TRUE(t.manager->tileHintCompleted);
    EXPECT_FALSE(t.manager->letterHintCompleted);  // a missing key reads as false
    t.manager->gameplayCompleted = false;  // as the lifecycle sets it at a level start and end
    t.manager->gameplayCompleted = true;
    EXPECT_NE(t.savedText().find(R"("gameplayCompleted":true)"), std::string::npos);
}

// Each row holds the layout expected for one name, plus a pointer to the member flag that must
// become true. Building the step is enough to set the flag; no popup exists in this fixture.
TEST(TutorialManager, EachNamedTutorialBuildsItsStepAndSetsItsFlag) {
    struct Case {
        Name name;
        Position position;
        bool showArrow;
        float arrowDistanceX;
        float textDistanceY;
        const char* term;
        bool TutorialManager::*flag;
    } cases[] = {
        {Name::gameplay, Position::top, false, 1.3f, 4.0f, "tutorial_gameplay", &TutorialManager::gameplayCompleted},
        {Name::tile, Position::right, true, 1.3f, 1.3f, "tutorial_tile", &TutorialManager::tileHintCompleted},
        {Name::shuffle, Position::left, true, 2.2f, 1.3f, "tutorial_shuffle", &TutorialManager::shuffleHintCompleted},
        {Name::letter, Position::left, true, 2.2f, 1.3f, "tutorial_letter", &TutorialManager::letterHintCompleted},
        {Name::extra_words, Position::right, true, 1.6f, 1.3f, "tutorial_extraword", &TutorialManager::extraWordsCompleted},
    };
    for (const char* language : {"English", "Turkish", "Spanish"}) {
        ASSERT_TRUE(engine::Localization::setLanguage(language));
        for (const Case& c : cases) {
            // A new fixture for each row starts with the flags unset, so a flag set by an earlier
            // tutorial cannot satisfy the check.
            Tutorials t;
            engine::GameObject* target = t.t.make("Target");
            TutorialModel step = t.manager->MakeSingleTutorial(target, c.name);
            const std::string where = std::string(language) + " " + c.term;
            EXPECT_EQ(step.target.get(), target) << where;
            EXPECT_EQ(step.type, TutorialModel::Type::highlight) << where;
            EXPECT_TRUE(step.clickableObject) << where;
            EXPECT_EQ(step.position, c.position) << where;
            EXPECT_EQ(step.showArrow, c.showArrow) << where;
            EXPECT_FLOAT_EQ(step.arrowDistanceX, c.arrowDistanceX) << where;
            EXPECT_FLOAT_EQ(step.textDistanceY, c.textDistanceY) << where;
            bool found = false;
            // The expected text is looked up in the current language, and found must also be true,
            // so a term missing from a language fails instead of matching some fallback.
            EXPECT_EQ(step.text, engine::Localization::translate(c.term, found)) << where;
            EXPECT_TRUE(found) << where;
            EXPECT_FALSE(step.text.empty()) << where;
            EXPECT_TRUE(t.manager->*c.flag) << where;
        }
    }
    // The language is shared by the whole process, so it is reset to keep later tests from running
    // in Spanish, the last one set.
    engine::Localization::reset();
}

TEST(TutorialManager, AnUnknownNameGivesTheBareStepAndSetsNoFlag) {
    Tutorials t;
    // The value 7 matches none of the five names in the table above, and the null target must be
    // accepted as well. The step still comes back clickable and placed at the top, but without
    // text.
    TutorialModel step = t.manager->MakeSingleTutorial(nullptr, static_cast<Name>(7));
    EXPECT_TRUE(step.clickableObject);
    EXPECT_TRUE(step.text.empty());
    EXPECT_EQ(step.position, Position::top);
    EXPECT_FALSE(t.manager->gameplayCompleted || t.manager->tileHintCompleted || t.manager->shuffleHintCompleted ||
                 t.manager->letterHintCompleted || t.manager->extraWordsCompleted);
}
