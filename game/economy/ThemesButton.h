#pragma once
// Opens the screen "themes" from the top bar; hidden on the screens of `hiddenOnScreens` (the
// themes screen itself, and the play screen).
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class UIAnimation;

class ThemesButton : public engine::Component {
public:
    std::vector<std::string> hiddenOnScreens{"themes", "main"};

    void OnButtonClicked();
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    void PlayAnimation(UIAnimation& anim);

    void visit(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
