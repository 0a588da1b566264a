#pragma once
// One entry of a side action menu: its button raises "ACTION_MENU_CLICKED" with the entry's name.
#include <cstdint>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {

// The home screen's themes screen and level list have entries of their own after the first six.
enum class ActionMenuItemId : int32_t {
    shop = 0, daily_reward = 1, remove_ads = 2, challenge = 3, settings = 4, trophy = 5, themes = 6, levels = 7
};

class ActionMenuItem : public engine::Component {
public:
    engine::Ref<engine::Button> btnSelect;
    ActionMenuItemId itemId = ActionMenuItemId::shop;
    engine::Vec3 initialPosition{0};  // local position at its first frame

    // "shop", "daily_reward", ...; "" for a value outside the enumeration.
    static std::string_view nameOf(ActionMenuItemId id);

    void onSelectClicked();

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
