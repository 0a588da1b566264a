/*
 * Runs the theme manager against a small world built from JSON, placed from kThemes or from the
 * shipped template, and watches its effects on live UI objects, in the log and in the saved
 * record. A theme is a row of items matched by position to the manager's slots; an element names a
 * slot by id and takes the active theme's item for it on its first frame and at each later change.
 * The cases cover applying, faulty elements, switching themes off, locks, saving and reloading,
 * and damaged records. The last one checks that the shipped themes fill their slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EconomyWorld.h"
#include "engine/platform/App.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/economy/ThemeColorBehaviour.h"
#include "game/economy/ThemeImageBehaviour.h"
#include "game/economy/ThemeManager.h"
#include "game/economy/ThemeTemplateBehaviour.h"
#include "support/LogCapture.h"

using game::ThemeManager;

namespace {

// Three themes over four slots ("tint" twice: the first one counts); "Sea" costs coins, "Night"
// also needs level 3.
const char* kThemes = R"({"objects": [{"name": "Themes", "components": [{"type": "ThemeManager",
    "ids": [{"id": "tint", "type": "Color"}, {"id": "pic", "type": "Image"}, {"id": "tint", "type": "Image"},
            {"id": "deco", "type": "Template"}],
    "themes": [
      {"name": "Day", "themeItems": [{"color": "#FF0000"}, {"image": {"shape": "circle", "size": [8, 8]}}, {}, {}]},
      {"name": "Sea", "isLocked": true, "coinsToUnlock": 40,
       "themeItems": [{"color": "#00FF00"}, {"image": {"shape": "ring", "size": [8, 8], "thickness": 2}}, {},
                      {"templateObject": {"template": "themes/decorations/Bubbles"}}]},
      {"name": "Night", "isLocked": true, "coinsToUnlock": 10, "levelToUnlock": 3,
       "themeItems": [{"color": "#0000FF"}, {}, {}, {"templateObject": {"template": "themes/decorations/Stars"}}]}]}]}]})";

// Wraps members as the manager's part of the save document: "a":1 becomes
// {"theme_manager":{"a":1}}. The members go in as raw JSON, so a case can hold wrong types as
// well.
std::string themeRecord(const std::string& members) { return R"({"theme_manager":{)" + members + "}}"; }

// One element for each kind of slot. The ids are set after addComponent returns, so they are in
// place for the element's first frame but not for its Awake; tests must therefore run a frame
// before they look at the result.
struct ThemedUi {
    engine::GameObject* tinted;
    engine::GameObject* pictured;
    engine::GameObject* decorated;
    explicit ThemedUi(EconomyWorld& w) {
        tinted = w.t.make("Tinted");
        tinted->addComponent<engine::Image>();
        tinted->addComponent<game::ThemeColorBehaviour>()->id = "tint";
        pictured = w.t.make("Pictured");
        pictured->addComponent<engine::Image>();
        pictured->addComponent<game::ThemeImageBehaviour>()->id = "pic";
        decorated = w.t.make("Decorated");
        decorated->addComponent<game::ThemeTemplateBehaviour>()->id = "deco";
    }
    engine::Color tint() const { return tinted->getComponent<engine::Image>()->color; }
};

}  // namespace

TEST(Themes, ElementsApplyTheActiveThemeAtStartAndOnEveryChange) {
    EconomyWorld w;
    ThemeManager& themes = *w.placeDoc(kThemes)->getComponent<ThemeManager>();
    ThemedUi ui(w);
    w.t.frames(1);
    EXPECT_EQ(ui.tint(), engine::Color(1, 0, 0, 1));  // "tint" resolves to its first slot, a colour
    ASSERT_NE(ui.pictured->getComponent<engine::Image>()->sprite, nullptr);
    // Day's fourth item is empty, so the "deco" slot gives no child at all.
    EXPECT_EQ(ui.decorated->childCount(), 0);

    // No frame runs between this call and the checks below: a change reaches the elements inside
    // SetActiveTheme itself.
    themes.SetActiveTheme(1);
    EXPECT_EQ(ui.tint(), engine::Color(0, 1, 0, 1));
    // find gives 0 when the name begins with the text, so this is a prefix check; whatever follows
    // "shape:ring" in the name is left open.
    EXPECT_EQ(ui.pictured->getComponent<engine::Image>()->sprite->name.find("shape:ring"), 0u);
    ASSERT_EQ(ui.decorated->childCount(), 1);
    EXPECT_EQ(ui.decorated->child(0)->name, "Bubbles");

    // The old decoration goes, the new one comes; a destroyed element does not stop the others.
    engine::destroy(ui.pictured);
    w.t.frames(1);
    themes.SetActiveTheme(themes.themes[2]);
    w.t.frames(1);
    EXPECT_EQ(ui.tint(), engine::Color(0, 0, 1, 1));
    ASSERT_EQ(ui.decorated->childCount(), 1);
    EXPECT_EQ(ui.decorated->child(0)->name, "Stars");
    EXPECT_EQ(themes.ActiveThemeIndex, 2);
    // Night was made active without being unlocked, and unlocked_themes stays empty: choosing a
    // theme and unlocking it are recorded apart. A record like this would not bring Night back,
    // since loading falls to theme 0 when the saved one is locked.
    EXPECT_EQ(w.saved(), R"({"theme_manager":{"active_theme_index":2,"unlocked_themes":[]}})");
}

TEST(Themes, MissingOrMistypedSlotsAreLoggedAndLeaveTheElement) {
    EconomyWorld w;
    w.placeDoc(kThemes);
    LogCapture log;
    engine::GameObject* a = w.t.make("Badge");
    // Grey rather than the default white, so that the last check can tell an untouched colour from
    // a reset one.
    a->addComponent<engine::Image>()->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    a->addComponent<game::ThemeColorBehaviour>()->id = "nope";
    engine::GameObject* b = w.t.make("Banner");
    b->addComponent<engine::Image>();
    // A later slot called "tint" is an Image, but the lookup stops at the first, a Color. The
    // mismatch is logged instead of searching on for a slot of the wanted type.
    b->addComponent<game::ThemeImageBehaviour>()->id = "tint";
    w.t.make("Bare")->addComponent<game::ThemeImageBehaviour>();
    w.t.frames(1);
    EXPECT_TRUE(log.has("[ThemeColorBehaviour] There is no theme id \"nope\" for Badge"));
    EXPECT_TRUE(log.has("[ThemeBehaviour] The theme id \"tint\" is set to type \"Color\" but we were expecting it to be \"Image\""));
    EXPECT_TRUE(log.has("[ThemeImageBehaviour] There is no Image attached to the object Bare"));
    EXPECT_EQ(a->getComponent<engine::Image>()->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(Themes, DisabledThemesChangeNothing) {
    EconomyWorld w;
    std::string doc = kThemes;
    // The 24 characters are the 23 searched for plus the line break after them, which JSON does
    // not need. If kThemes is reworded so that find fails, replace throws std::out_of_range
    // instead of leaving the themes enabled unnoticed.
    doc.replace(doc.find("\"type\": \"ThemeManager\","), 24, "\"type\": \"ThemeManager\", \"themesEnabled\": false,");
    ThemeManager& themes = *w.placeDoc(doc)->getComponent<ThemeManager>();
    ThemedUi ui(w);
    w.t.frames(1);
    themes.SetActiveTheme(1);
    // White is what an Image has with no theme applied, so neither the first frame nor the change
    // to Sea touched it.
    EXPECT_EQ(ui.tint(), engine::Color::white());
    EXPECT_EQ(ui.decorated->childCount(), 0);
}

TEST(Themes, LockingUnlockingAndTheRecord) {
    std::string text;
    {
        EconomyWorld w;
        ThemeManager& themes = *w.placeDoc(kThemes)->getComponent<ThemeManager>();
        // A development build with debugUnlockAllThemes set treats locked themes as open, so the
        // expected answer for Sea depends on the build.
        const bool dev = engine::App::isDevelopmentBuild() && themes.debugUnlockAllThemes;
        EXPECT_FALSE(themes.IsThemeLocked(0));
        EXPECT_EQ(themes.IsThemeLocked(1), !dev);
        // With three themes, index 7 names none; it counts as locked, even where the debug switch
        // opens the real ones.
        EXPECT_TRUE(themes.IsThemeLocked(7));
        themes.unlockedThemes.push_back("Day");  // a theme that is not locked stays unlocked whatever the set holds
        EXPECT_FALSE(themes.IsThemeLocked(0));
        themes.UnlockTheme(themes.themes[1]);
        // Unlocking twice must not store the name twice: the record below holds "Sea" once, after
        // the "Day" pushed in by hand.
        themes.UnlockTheme(themes.themes[1]);
        EXPECT_FALSE(themes.IsThemeLocked(1));
        themes.SetActiveTheme(1);
        themes.SetActiveTheme(-1);  // refused, logged
        EXPECT_EQ(themes.ActiveThemeIndex, 1);
        text = w.saved();
        EXPECT_EQ(text, R"({"theme_manager":{"active_theme_index":1,"unlocked_themes":["Day","Sea"]}})");
    }
    // The first world has ended with its block, so what the second one knows comes from the saved
    // text alone.
    EconomyWorld again(text);
    ThemeManager& themes = *again.placeDoc(kThemes)->getComponent<ThemeManager>();
    EXPECT_EQ(themes.ActiveThemeIndex, 1);
    EXPECT_FALSE(themes.IsThemeLocked(1));
    EXPECT_TRUE(themes.IsThemeLocked(2));
}

TEST(Themes, DamagedRecordsFallBackToTheFirstThemeAndKeepTheValidData) {
    // active and unlocked are the state expected after loading; an empty logged means that the log
    // is not checked for that case.
    struct Case {
        const char* name;
        std::string record;
        int active;
        std::vector<std::string> unlocked;
        const char* logged;
    };
    // Each fault costs as little as possible. Index 3 is one past the last of three themes, so it
    // falls to 0 while "Sea" stays. Of "Old", "Sea" and "Gone" two are dropped, and the message
    // names the first and counts one more. The text "1" still reads as 1. The list
    // [1,"Sea",true,"Sea"] ends as a single "Sea", without the other types and the duplicate.
    const Case cases[] = {
        {"index past the end", themeRecord(R"("active_theme_index":3,"unlocked_themes":["Sea"])"), 0, {"Sea"}, "Saved active theme 3 is not a theme"},
        {"negative index", themeRecord(R"("active_theme_index":-1,"unlocked_themes":["Sea"])"), 0, {"Sea"},
         "Saved active theme -1 is not a theme"},
        {"name of no theme", themeRecord(R"("active_theme_index":0,"unlocked_themes":["Old","Sea","Gone"])"), 0, {"Sea"},
         "Unlocked theme \"Old\" and 1 more are not a theme; dropped"},
        {"index of a locked theme", themeRecord(R"("active_theme_index":2,"unlocked_themes":["Sea"])"), 0, {"Sea"},
         "Saved active theme \"Night\" is locked"},
        {"index as text", themeRecord(R"("active_theme_index":"1","unlocked_themes":["Sea"])"), 1, {"Sea"}, ""},
        {"index of no number", themeRecord(R"("active_theme_index":{"x":1},"unlocked_themes":["Sea"])"), 0, {"Sea"},
         "\"active_theme_index\" is not a number"},
        {"names not an array", themeRecord(R"("active_theme_index":0,"unlocked_themes":"Sea")"), 0, {}, "\"unlocked_themes\" is not an array"},
        {"names of other types", themeRecord(R"("active_theme_index":1,"unlocked_themes":[1,"Sea",true,"Sea"])"), 1, {"Sea"},
         "Skipping an unlocked theme that is not a string: 1"},
        {"record not an object", R"({"theme_manager":"Sea"})", 0, {}, "holds a record \"theme_manager\" that is not an object"},
    };
    for (const Case& c : cases) {
        // Opened before the world and the manager, so that messages written while the record is
        // read are caught.
        LogCapture log;
        EconomyWorld w(c.record);
        ThemeManager& themes = *w.placeDoc(kThemes)->getComponent<ThemeManager>();
        // No frame has run: the record is read and repaired by the time placeDoc returns.
        EXPECT_EQ(themes.ActiveThemeIndex, c.active) << c.name;
        EXPECT_EQ(themes.unlockedThemes, c.unlocked) << c.name;
        if (*c.logged) EXPECT_TRUE(log.contains(c.logged)) << c.name;
        ASSERT_NE(themes.ActiveTheme(), nullptr) << c.name;
    }
}

TEST(Themes, ShippedThemesOneFreeOneForCoinsOneWithALevel) {
    EconomyWorld w;
    ThemeManager& themes = *w.place("themes/ThemeManager")->getComponent<ThemeManager>();
    ASSERT_GE(themes.themes.size(), 3u);
    EXPECT_FALSE(themes.themes[0].isLocked);
    bool forCoins = false, withLevel = false;
    for (auto& theme : themes.themes) {
        EXPECT_EQ(theme.themeItems.size(), themes.ids.size()) << theme.name;  // one item per slot
        EXPECT_NE(theme.listItemImage, nullptr) << theme.name;
        // A level of 0 means that coins are the whole price. The |= gathers the answer over the
        // themes, so one theme of each kind is enough, in any order.
        forCoins |= theme.isLocked && theme.coinsToUnlock > 0 && theme.levelToUnlock == 0;
        withLevel |= theme.isLocked && theme.levelToUnlock > 0;
        for (size_t i = 0; i < themes.ids.size(); ++i) {
            if (themes.ids[i].type == ThemeManager::Type::Image) EXPECT_NE(theme.themeItems[i].image, nullptr) << theme.name;
            // Stricter than kThemes, where Day leaves its decoration empty: a shipped theme has to
            // fill each Image and Template slot.
            if (themes.ids[i].type == ThemeManager::Type::Template) EXPECT_NE(theme.themeItems[i].templateObject.get(), nullptr) << theme.name;
        }
    }
    EXPECT_TRUE(forCoins);
    EXPECT_TRUE(withLevel);
}
