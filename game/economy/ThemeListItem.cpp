/*
 * Fills one theme row and passes its clicks on. Start wires the buttons, while Setup and
 * SetSelected can run again whenever the row is reused for another theme. The listeners read
 * Index, Data and the callbacks at click time, so whoever fills the row can change them without
 * wiring the buttons again.
 */
#include "game/economy/ThemeListItem.h"
#include "game/ui/text/LocalizedText.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Log.h"

namespace game {

FD_COMPONENT(ThemeListItem);

void ThemeListItem::visit(engine::Fields& f) {
    f("uiButton", uiButton);
    f("themeImage", themeImage);
    f("themeNameText", themeNameText);
    f("borderImage", borderImage);
    f("borderNormalColor", borderNormalColor);
    f("borderSelectedColor", borderSelectedColor);
    f("lockedContainer", lockedContainer);
    f("coinsAmountText", coinsAmountText);
    f("levelText", levelText);
    f("btnUnlock", btnUnlock);
}

void ThemeListItem::Start() {
    // The listeners hold a Ref and look the row up at each click, so a click that arrives after
    // the row is gone does nothing.
    engine::Ref<ThemeListItem> self(this);
    if (!uiButton) uiButton = getComponent<engine::Button>();
    if (engine::Button* b = uiButton.get())
        b->onClick.addListener([self] {
            ThemeListItem* row = self.get();
            if (!row) return;
            if (row->OnListItemClicked) row->OnListItemClicked(row->Index, row->Data);
            else engine::Log::warning("[ThemeListItem] OnListItemClicked has not been set on object " + row->gameObject()->name);
        });
    else engine::Log::error("[ThemeListItem] There is no button on " + gameObject()->name);
    if (engine::Button* b = btnUnlock.get())
        b->onClick.addListener([self] {
            if (ThemeListItem* row = self.get(); row && row->OnUnlockClicked) row->OnUnlockClicked(row->Index);
        });
}

void ThemeListItem::Setup(const ThemeManager::Theme& theme) {
    ThemeManager* manager = ThemeManager::InstanceIfExists();
    // Without a manager the theme counts as unlocked and the locked part is hidden.
    const bool locked = manager && manager->IsThemeLocked(theme);
    if (engine::Image* i = themeImage.get()) i->sprite = theme.listItemImage;
    if (engine::Text* t = themeNameText.get()) t->setText(theme.name);
    if (engine::GameObject* g = lockedContainer.get()) g->setActive(locked);
    if (engine::Text* t = coinsAmountText.get()) t->setText(std::to_string(theme.coinsToUnlock));
    if (engine::Text* t = levelText.get()) {
        // The level line needs both a locked theme and a positive level: a locked theme with
        // levelToUnlock 0 hides it.
        t->gameObject()->setActive(locked && theme.levelToUnlock > 0);
        LocalizedText::Show(t, "theme_unlock_level", {{"LEVEL_NUMBER", std::to_string(theme.levelToUnlock)}});
    }
}

void ThemeListItem::SetSelected(bool isSelected) {
    if (engine::Image* i = borderImage.get()) i->color = isSelected ? borderSelectedColor : borderNormalColor;
}

}  // namespace game
