#pragma once
// A side action menu as the level lifecycle shows and hides it around a level; the menus themselves
// (mechanics/ActionMenuController) stand above the lifecycle.
#include "engine/scene/Component.h"

namespace game {

class IActionMenu : public engine::Component {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace game
