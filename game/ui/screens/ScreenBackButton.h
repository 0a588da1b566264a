#pragma once
// The on-screen back button: shown, fading in, on every screen but home; a click goes back.
#include <string>

#include "game/ui/animation/UIElementBase.h"

namespace game {

class ScreenBackButton : public UIElementBase {
public:
    float fadeDuration = 0.5f;

    void Start() override;
    void OnDestroy() override;
    void visit(engine::Fields& f) override;

private:
    void OnSwitchingScreens(const std::string& from, const std::string& to);
};

}  // namespace game
