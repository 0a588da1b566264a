/*
 * Connects one themed element to the theme manager: Start registers it, then looks up its slot and
 * hands the content to the derived class's SetTheme overload. NotifyThemeChanged runs the same
 * lookup again. With no manager, or with themes disabled, the element keeps the look it has.
 */
#include "game/economy/ThemeBehaviour.h"

#include "game/foundation/Logger.h"

namespace game {

void ThemeBehaviour::visit(engine::Fields& f) { f("id", id); }

void ThemeBehaviour::Start() {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    if (!manager || !manager->Enabled()) return;
    manager->Register(*this);
    SetTheme();
}

void ThemeBehaviour::SetTheme() {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    if (!manager || !manager->Enabled()) return;
    const ThemeManager::ThemeItem* themeItem = nullptr;
    const ThemeManager::ItemId* itemId = nullptr;
    manager->GetThemeItem(id, themeItem, itemId);
    // A null itemId means no slot has this id; a null themeItem beside a valid itemId means the
    // active theme lacks that entry.
    if (!itemId) {
        Logger::LogError(className(), "There is no theme id \"" + id + "\" for " + gameObject()->name);
        return;
    }
    if (itemId->type != ItemType()) {
        Logger::LogError("ThemeBehaviour", "The theme id \"" + id + "\" is set to type \"" + ThemeManager::TypeName(itemId->type) +
                                               "\" but we were expecting it to be \"" + ThemeManager::TypeName(ItemType()) + "\"");
        return;
    }
    if (!themeItem) {
        Logger::LogError(className(), "The active theme has no content for theme id \"" + id + "\" (" + gameObject()->name + ")");
        return;
    }
    SetTheme(*themeItem);
}

}  // namespace game
