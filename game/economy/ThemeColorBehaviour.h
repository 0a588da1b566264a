#pragma once
// A themed UI graphic: takes its colour from its theme slot.
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "game/economy/ThemeBehaviour.h"

namespace game {

class ThemeColorBehaviour : public ThemeBehaviour {
public:
    engine::Ref<engine::Graphic> graphic;  // the graphic on this object, taken at creation

    ThemeManager::Type ItemType() const override { return ThemeManager::Type::Color; }
    void SetTheme(const ThemeManager::ThemeItem& themeItem) override;
    using ThemeBehaviour::SetTheme;
    void Awake() override;

protected:
    const char* className() const override { return "ThemeColorBehaviour"; }
};

}  // namespace game
