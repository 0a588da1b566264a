#pragma once
// Shows a locked theme's picture and price, or the level it still needs; its unlock button closes
// it as accepted, which the opener (ThemeScreen) answers by paying and unlocking.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/Popup.h"

namespace game {

class UnlockThemePopup : public Popup {
public:
    engine::Ref<engine::Image> listItemImage;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> btnUnlock;
    // "Complete level N first", shown instead of the unlock button while the level is not reached.
    engine::Ref<engine::Text> txtLevelNeeded;

    void OnShowing(const std::optional<PopupData>& inData) override;
    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
