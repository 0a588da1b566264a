#pragma once
// Themes: named skins of the game's screens. Holds the theme slots and the themes (content), the
// active theme and the unlocked locked themes, and the registry of themed elements, which it tells
// when the active theme changes. Keeps the record "theme_manager" in the save document.
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class ThemeBehaviour;

class ThemeManager : public SingletonComponent<ThemeManager>, public ISaveable {
public:
    static constexpr const char* LogTag = "ThemeManager";

    enum class Type { Color = 0, Image = 1, Template = 2 };
    static const char* TypeName(Type t);

    // One theme slot: the key marked elements use, and what kind of content it holds.
    struct ItemId {
        std::string id;
        Type type = Type::Color;
        void visit(engine::Fields& f);
    };

    // A slot's content in one theme; which field counts depends on the slot's type.
    struct ThemeItem {
        engine::Color color = engine::Color::white();
        engine::SpritePtr image;
        engine::Ref<engine::GameObject> templateObject;
        void visit(engine::Fields& f);
    };

    struct Theme {
        std::string name;
        engine::SpritePtr listItemImage;
        bool setActiveThemeInEditor = false;
        bool isLocked = false;
        int coinsToUnlock = 0;
        std::vector<ThemeItem> themeItems;  // position i fills slot ids[i]
        int levelToUnlock = 0;              // the player must have completed this many levels to unlock it
        void visit(engine::Fields& f);
    };

    // Content fields.
    bool themesEnabled = true;
    bool debugUnlockAllThemes = false;  // development builds only
    std::vector<ItemId> ids;
    std::vector<Theme> themes;

    // State.
    std::vector<std::string> unlockedThemes;  // in the order they were unlocked
    int ActiveThemeIndex = 0;

    ThemeManager() { dontDestroyOnLoad = false; }

    // ISaveable
    std::string SaveId() const override { return "theme_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    bool Enabled() const { return themesEnabled; }
    std::vector<Theme>& Themes() { return themes; }
    // The active theme; none when there are no themes.
    Theme* ActiveTheme();
    bool Debug_UnlockAllThemes() const;
    void Register(ThemeBehaviour& element);
    void SetActiveTheme(int index);
    void SetActiveTheme(const Theme& theme);
    bool GetThemeItem(const std::string& id, const ThemeItem*& themeItem, const ItemId*& itemId);
    bool IsThemeLocked(const Theme& theme) const;
    bool IsThemeLocked(int index) const;
    void UnlockTheme(const Theme& theme);
    int IndexOf(const Theme& theme) const;
    // The player has completed at least levelToUnlock levels.
    bool IsLevelReached(const Theme& theme) const;

    void visit(engine::Fields& f) override;
    void Awake() override;

private:
    std::vector<engine::Ref<ThemeBehaviour>> themeBehaviours;
};

}  // namespace game
