#pragma once
// A themed decoration: holds a copy of its theme slot's template object as its child.
#include "engine/scene/Ref.h"
#include "game/economy/ThemeBehaviour.h"

namespace game {

class ThemeTemplateBehaviour : public ThemeBehaviour {
public:
    engine::Ref<engine::GameObject> instantiatedObj;  // the copy made last

    ThemeManager::Type ItemType() const override { return ThemeManager::Type::Template; }
    void SetTheme(const ThemeManager::ThemeItem& themeItem) override;
    using ThemeBehaviour::SetTheme;

protected:
    const char* className() const override { return "ThemeTemplateBehaviour"; }
};

}  // namespace game
