/*
 * Shows the themes as pooled rows and handles choosing and unlocking them. UpdateUI refills the
 * whole list from ThemeManager after each Show, selection and unlock, so the manager's state
 * decides what the rows display. Clicking an unlocked row makes its theme active; the unlock
 * button opens a popup, and confirming it leads to UnlockTheme, which checks level and coins
 * before changing anything. Initialize must have built the pool first, since UpdateUI does nothing
 * without it.
 */
#include "game/economy/ThemeScreen.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/economy/PurchaseCelebration.h"
#include "game/foundation/GameConstants.h"
#include "game/foundation/Logger.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(ThemeScreen);

void ThemeScreen::visit(engine::Fields& f) {
    Screen::visit(f);
    f("themeListItemTemplate", themeListItemTemplate);
    f("themeListContainer", themeListContainer);
}

void ThemeScreen::Initialize() {
    Screen::Initialize();
    ThemeListItem* row = themeListItemTemplate.get();
    engine::RectTransform* container = themeListContainer.get();
    if (!row || !container) {
        Logger::LogError("ThemeScreen", "The theme list needs a row template and a container");
        return;
    }
    // Built only once, so a repeated Initialize keeps the existing pool and its rows.
    if (!themeListItemPool) themeListItemPool = std::make_unique<ObjectPool>(row->gameObject(), 1, container->gameObject());
}

void ThemeScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    if (!back)
        if (engine::RectTransform* container = themeListContainer.get()) container->setAnchoredPosition({0, 0});
    UpdateUI();
}

void ThemeScreen::UpdateUI() {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    if (!manager || !themeListItemPool) return;
    themeListItemPool->ReturnAllObjectsToPool();
    engine::GameObject* container = themeListContainer ? themeListContainer->gameObject() : nullptr;
    engine::Ref<ThemeScreen> self(this);
    for (size_t i = 0; i < manager->themes.size(); ++i) {
        ThemeListItem* row = themeListItemPool->GetObject<ThemeListItem>(container);
        if (!row) continue;
        // Rows keep list order in the container's layout.
        row->gameObject()->setAsLastSibling();
        row->Setup(manager->themes[i]);
        row->SetSelected(static_cast<int>(i) == manager->ActiveThemeIndex);
        // A pooled row may have shown another theme before, so its index and callbacks are set on
        // each pass; assigning a callback replaces the old one instead of adding a second.
        row->Index = static_cast<int>(i);
        row->OnListItemClicked = [self](int index, const std::any& data) {
            if (ThemeScreen* s = self.get()) s->OnThemeListItemSelected(index, data);
        };
        row->OnUnlockClicked = [self](int index) {
            if (ThemeScreen* s = self.get()) s->OnUnlockClicked(index);
        };
    }
}

void ThemeScreen::OnThemeListItemSelected(int index, const std::any&) {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    if (!manager || manager->IsThemeLocked(index)) return;
    manager->SetActiveTheme(manager->themes[static_cast<size_t>(index)]);
    UpdateUI();
}

void ThemeScreen::OnUnlockClicked(int index) {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    PopupManager* popups = PopupManager::Instance();
    if (!manager || !popups || index < 0 || index >= static_cast<int>(manager->themes.size())) return;
    const ThemeManager::Theme& theme = manager->themes[static_cast<size_t>(index)];
    // Passes 0 once the level condition is met, otherwise the full requirement and not the levels
    // still missing: 10 needed with 7 completed gives 10.
    const int levelNeeded = manager->IsLevelReached(theme) ? 0 : theme.levelToUnlock;
    engine::Ref<ThemeScreen> self(this);
    popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::unlock_theme)),
                 PopupData{theme.listItemImage, theme.coinsToUnlock, levelNeeded},
                 [self, index](bool cancelled, const std::optional<PopupData>&) {
                     // The answer can come after the screen or the themes have changed, so the
                     // callback holds only a Ref and an index and looks both up again.
                     ThemeScreen* s = self.get();
                     ThemeManager* m = ThemeManager::InstanceIfExists();
                     if (cancelled || !s || !m || index >= static_cast<int>(m->themes.size())) return;
                     s->UnlockTheme(m->themes[static_cast<size_t>(index)]);
                 });
}

// Returns true only when the theme was unlocked, made active and paid for. The theme must be an
// element of the manager's own list, because SetActiveTheme finds it by address.
bool ThemeScreen::UnlockTheme(const ThemeManager::Theme& theme) {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    GameManager* game = GameManager::Instance();
    if (!manager || !game) return false;
    if (!manager->IsLevelReached(theme)) {
        Logger::LogWarning("ThemeScreen", "Theme \"" + theme.name + "\" needs " + std::to_string(theme.levelToUnlock) +
                                              " completed levels");
        return false;
    }
    // Having exactly the price is enough: 100 coins pay for a theme that costs 100.
    if (theme.coinsToUnlock > game->NumCoins) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::not_enough_coins)));
        return false;
    }
    // Unlocked first: paying saves the game, and the saved coins must never be gone without the theme.
    manager->UnlockTheme(theme);
    // Also done before paying, so the save made by the payment already holds the new active index.
    manager->SetActiveTheme(theme);
    game->AddCoins(-theme.coinsToUnlock, "theme_unlock");
    UpdateUI();
    if (const engine::RectTransform* place = RectT()) PurchaseCelebration::At(*place);
    return true;
}

}  // namespace game
