#pragma once
// Base of a themed element: names a theme slot by `id` and re-applies that slot whenever the
// active theme changes. Registers with the ThemeManager at its first frame and applies at once.
#include <string>

#include "engine/scene/Component.h"
#include "game/economy/IThemeBehaviour.h"
#include "game/economy/ThemeManager.h"

namespace game {

class ThemeBehaviour : public engine::Component, public IThemeBehaviour {
public:
    std::string id;

    void NotifyThemeChanged() override { SetTheme(); }
    virtual ThemeManager::Type ItemType() const = 0;
    virtual void SetTheme(const ThemeManager::ThemeItem& themeItem) = 0;
    // Looks the slot up in the active theme and applies it (logging a missing or mistyped slot).
    void SetTheme();

    void visit(engine::Fields& f) override;
    void Start() override;

protected:
    virtual const char* className() const = 0;
};

}  // namespace game
