/*
 * Loads and saves which theme is active and which are unlocked, answers lock and level questions,
 * and resolves a slot id to the active theme's content. Awake reads the record, then replaces an
 * active index that is out of range or names a locked theme with 0. SetActiveTheme changes the
 * index and tells the registered elements, which come back through GetThemeItem for their new
 * content. Unlocks are saved by theme name but the active theme by position, so reordering the
 * themes changes what a saved index means.
 */
#include "game/economy/ThemeManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "game/core/GameManager.h"
#include "game/economy/ThemeBehaviour.h"
#include "game/foundation/Logger.h"
#include "game/persistence/SaveManager.h"

namespace game {

FD_COMPONENT(ThemeManager);

const char* ThemeManager::TypeName(Type t) {
    switch (t) {
        case Type::Color: return "Color";
        case Type::Image: return "Image";
        case Type::Template: return "Template";
    }
    return "?";
}

void ThemeManager::ItemId::visit(engine::Fields& f) {
    f("id", id);
    // These names follow the order of Type's values and match TypeName; keep all three in step
    // when a type is added.
    f.enumeration("type", type, {"Color", "Image", "Template"});
}

void ThemeManager::ThemeItem::visit(engine::Fields& f) {
    f("color", color);
    f("image", image);
    f("templateObject", templateObject);
}

void ThemeManager::Theme::visit(engine::Fields& f) {
    f("name", name);
    f("listItemImage", listItemImage);
    f("setActiveThemeInEditor", setActiveThemeInEditor);
    f("isLocked", isLocked);
    f("coinsToUnlock", coinsToUnlock);
    f("themeItems", themeItems);
    f("levelToUnlock", levelToUnlock);
}

void ThemeManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("themesEnabled", themesEnabled);
    f("debugUnlockAllThemes", debugUnlockAllThemes);
    f("ids", ids);
    f("themes", themes);
}

void ThemeManager::Awake() {
    dontDestroyOnLoad = false;
    // An object that registerInstance turns down stops here, before it registers with the save
    // store or reads the record.
    if (!registerInstance()) return;
    if (SaveManager* store = SaveManager::Instance()) store->Register(*this);
    // LoadSave adds to unlockedThemes instead of replacing it, so the list must be empty before
    // the record is read.
    unlockedThemes.clear();
    themeBehaviours.clear();
    if (!LoadSave()) ActiveThemeIndex = 0;
    // A damaged or older record must not leave the screens without a theme.
    if (!themes.empty() && (ActiveThemeIndex < 0 || ActiveThemeIndex >= static_cast<int>(themes.size()))) {
        Logger::LogWarning(LogTag, "Saved active theme " + std::to_string(ActiveThemeIndex) + " is not a theme; using theme 0");
        ActiveThemeIndex = 0;
    } else if (!themes.empty() && IsThemeLocked(ActiveThemeIndex)) {
        Logger::LogWarning(LogTag, "Saved active theme \"" + themes[ActiveThemeIndex].name + "\" is locked; using theme 0");
        ActiveThemeIndex = 0;
    }
}

// Returns false without a store, without a record, or when the record is not an object. Bad values
// inside an object are logged and the result is still true. The index is stored unchecked; Awake
// checks it afterwards, because the lock test needs unlockedThemes to be filled first.
bool ThemeManager::LoadSave() {
    SaveManager* store = SaveManager::Instance();
    if (!store) return false;
    std::optional<engine::Json> record = store->LoadSave(*this);
    if (!record) return false;
    if (!record->is_object()) {
        Logger::LogWarning(LogTag, "The saved record is not an object; using theme 0");
        return false;
    }
    const engine::Json& index = engine::json::member(*record, "active_theme_index");
    if (!engine::json::isNumeric(index) && !index.is_null())
        Logger::LogWarning(LogTag, "\"active_theme_index\" is not a number: " + engine::json::write(index) + "; using theme 0");
    ActiveThemeIndex = engine::json::asInt(index);
    if (engine::json::has(*record, "unlocked_themes") && !engine::json::member(*record, "unlocked_themes").is_array()) {
        Logger::LogWarning(LogTag, "\"unlocked_themes\" is not an array; no unlocked themes were read");
        store->noteDamagedValue(SaveId(), "unlocked_themes is not an array");
    }
    // One pass with sets: a long list costs its length, not its square.
    std::unordered_set<std::string> known, taken(unlockedThemes.begin(), unlockedThemes.end());
    for (const Theme& theme : themes) known.insert(theme.name);
    size_t unknown = 0;
    std::string firstUnknown;
    for (const engine::Json& element : engine::json::getArray(*record, "unlocked_themes")) {
        if (!element.is_string()) {
            Logger::LogWarning(LogTag, "Skipping an unlocked theme that is not a string: " + engine::json::write(element).substr(0, 60));
            store->noteDamagedValue(SaveId(), "unlocked_themes holds a name that is not a string");
            continue;
        }
        const std::string& name = element.get_ref<const std::string&>();
        // A name of no theme can never be shown: dropped (said once) rather than saved forever.
        if (!known.count(name)) {
            // Only the first unknown name is kept, cut to 60 bytes, for a single warning after the
            // loop: with three unknown names it gives the first "and 2 more".
            if (unknown++ == 0) firstUnknown = name.substr(0, 60);
            continue;
        }
        // The set also takes in the names added by this loop, so a repeated name keeps its first
        // place: A, B, A loads as A, B.
        if (taken.insert(name).second) unlockedThemes.push_back(name);
    }
    if (unknown > 0)
        Logger::LogWarning(LogTag, "Unlocked theme \"" + firstUnknown + "\"" +
                                       (unknown > 1 ? " and " + std::to_string(unknown - 1) + " more are" : " is") +
                                       " not a theme; dropped");
    return true;
}

engine::Json ThemeManager::Save() {
    engine::Json record = engine::Json::object();
    record["active_theme_index"] = ActiveThemeIndex;
    record["unlocked_themes"] = unlockedThemes;
    return record;
}

ThemeManager::Theme* ThemeManager::ActiveTheme() {
    if (ActiveThemeIndex < 0 || ActiveThemeIndex >= static_cast<int>(themes.size())) return nullptr;
    return &themes[static_cast<size_t>(ActiveThemeIndex)];
}

bool ThemeManager::Debug_UnlockAllThemes() const { return engine::App::isDevelopmentBuild() && debugUnlockAllThemes; }

// Does not look for duplicates: an element must register once, or it is told of each change twice.
void ThemeManager::Register(ThemeBehaviour& element) { themeBehaviours.emplace_back(&element); }

void ThemeManager::SetActiveTheme(int index) {
    if (index < 0 || index >= static_cast<int>(themes.size())) {
        Logger::LogWarning(LogTag, "There is no theme " + std::to_string(index));
        return;
    }
    ActiveThemeIndex = index;
    // Elements destroyed since they registered are dropped; the others hear in registration order.
    std::erase_if(themeBehaviours, [](const engine::Ref<ThemeBehaviour>& r) { return !r.get(); });
    // The loop walks a copy, because an element that registers while being notified would grow
    // themeBehaviours and could invalidate the iteration.
    const std::vector<engine::Ref<ThemeBehaviour>> listeners = themeBehaviours;
    for (const engine::Ref<ThemeBehaviour>& r : listeners)
        if (ThemeBehaviour* element = r.get()) element->NotifyThemeChanged();
}

// Compares addresses, not names, so the argument must be an element of themes itself. A copy gives
// -1, which SetActiveTheme(int) rejects with a warning.
int ThemeManager::IndexOf(const Theme& theme) const {
    for (size_t i = 0; i < themes.size(); ++i)
        if (&themes[i] == &theme) return static_cast<int>(i);
    return -1;
}

void ThemeManager::SetActiveTheme(const Theme& theme) { SetActiveTheme(IndexOf(theme)); }

// The slot's position in ids selects the entry in themeItems. If ids[2] matches but the active
// theme has only two entries, itemId is set, themeItem stays null and the result is false, which
// lets the caller tell a missing entry from an unknown id. Both pointers lead into the manager's
// vectors and last only until those are changed.
bool ThemeManager::GetThemeItem(const std::string& id, const ThemeItem*& themeItem, const ItemId*& itemId) {
    themeItem = nullptr;
    itemId = nullptr;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].id != id) continue;
        itemId = &ids[i];
        const Theme* active = ActiveTheme();
        if (active && i < active->themeItems.size()) themeItem = &active->themeItems[i];
        return themeItem != nullptr;
    }
    return false;
}

bool ThemeManager::IsThemeLocked(const Theme& theme) const {
    if (Debug_UnlockAllThemes()) return false;
    return theme.isLocked && std::find(unlockedThemes.begin(), unlockedThemes.end(), theme.name) == unlockedThemes.end();
}

bool ThemeManager::IsThemeLocked(int index) const {
    // An index outside the list counts as locked, so a false result also tells the caller that the
    // index is valid.
    if (index < 0 || index >= static_cast<int>(themes.size())) return true;
    return IsThemeLocked(themes[static_cast<size_t>(index)]);
}

// Adds the name once and checks neither price nor level; ThemeScreen::UnlockTheme does that before
// calling.
void ThemeManager::UnlockTheme(const Theme& theme) {
    if (std::find(unlockedThemes.begin(), unlockedThemes.end(), theme.name) == unlockedThemes.end())
        unlockedThemes.push_back(theme.name);
}

bool ThemeManager::IsLevelReached(const Theme& theme) const {
    if (theme.levelToUnlock <= 0) return true;
    const GameManager* game = GameManager::InstanceIfExists();
    // LastCompletedLevel counts from 0: a value of 4 means five completed levels, so levelToUnlock
    // 5 is met and 6 is not. Without a GameManager the count is 0 and a positive requirement
    // fails.
    const int completed = game ? game->LastCompletedLevel + 1 : 0;  // levels completed so far
    return completed >= theme.levelToUnlock;
}

}  // namespace game
