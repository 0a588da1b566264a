#pragma once
// The screen "themes": the list of themes. Tapping an unlocked theme makes it active; a locked
// one opens "unlock_theme" from its unlock button, and the unlock pays through GameManager.
// A theme with a level condition unlocks only once that many levels are completed.
#include <any>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ThemeListItem.h"
#include "game/economy/ThemeManager.h"
#include "game/pooling/ObjectPool.h"
#include "game/ui/screens/Screen.h"

namespace game {

class ThemeScreen : public Screen {
public:
    engine::Ref<ThemeListItem> themeListItemTemplate;
    engine::Ref<engine::RectTransform> themeListContainer;
    std::unique_ptr<ObjectPool> themeListItemPool;

    void Initialize() override;
    void Show(bool back, bool immediate) override;
    void UpdateUI();
    void OnThemeListItemSelected(int index, const std::any& data);
    // Pays and unlocks; answers whether the theme is now unlocked and active.
    bool UnlockTheme(const ThemeManager::Theme& theme);
    void OnUnlockClicked(int index);

    void visit(engine::Fields& f) override;
};

}  // namespace game
