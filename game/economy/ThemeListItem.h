#pragma once
// One row of the theme list: the theme's picture and name, a border showing whether it is the
// active theme, and while it is locked its price, its level condition and an unlock button.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ThemeManager.h"
#include <any>
#include <functional>

namespace game {

// A list row that reports a click of its own button with its index and data.
class ThemeListItem : public engine::Component {
public:
    using ListItemClicked = std::function<void(int index, const std::any& data)>;
    engine::Ref<engine::Button> uiButton;  // none: the button on the row's own object
    int Index = 0;
    std::any Data;
    ListItemClicked OnListItemClicked;

    engine::Ref<engine::Image> themeImage;
    engine::Ref<engine::Text> themeNameText;
    engine::Ref<engine::Image> borderImage;
    engine::Color borderNormalColor = engine::Color::white();
    engine::Color borderSelectedColor = engine::Color::white();
    engine::Ref<engine::GameObject> lockedContainer;
    engine::Ref<engine::Text> coinsAmountText;
    engine::Ref<engine::Text> levelText;
    // Starts the unlock of a locked theme (ThemeScreen answers it).
    engine::Ref<engine::Button> btnUnlock;
    std::function<void(int index)> OnUnlockClicked;

    void Setup(const ThemeManager::Theme& theme);
    void SetSelected(bool isSelected);

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
