#pragma once
// A themed UI image: takes its picture from its theme slot.
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/economy/ThemeBehaviour.h"

namespace game {

class ThemeImageBehaviour : public ThemeBehaviour {
public:
    engine::Ref<engine::Image> image;  // the image on this object, taken at creation

    ThemeManager::Type ItemType() const override { return ThemeManager::Type::Image; }
    void SetTheme(const ThemeManager::ThemeItem& themeItem) override;
    using ThemeBehaviour::SetTheme;
    void Awake() override;

protected:
    const char* className() const override { return "ThemeImageBehaviour"; }
};

}  // namespace game
