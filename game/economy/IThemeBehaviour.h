#pragma once
// What a themed element does when the active theme changes.

namespace game {

class IThemeBehaviour {
public:
    virtual ~IThemeBehaviour() = default;
    virtual void NotifyThemeChanged() = 0;
};

}  // namespace game
