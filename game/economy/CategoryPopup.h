#pragma once
// A small card naming a shop category ("category"): the shop shows it when the player picks a tab.
// The first element of the data it is shown with, a string, becomes the name; without data the
// name stays. It closes by its button, the back key, or by itself after `autoHideSeconds` (0: never).
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/Popup.h"

namespace game {

class CategoryPopup : public Popup {
public:
    engine::Ref<engine::Text> txtCategory;
    float autoHideSeconds = 1.2f;

    void OnShowing(const std::optional<PopupData>& inData) override;
    void visit(engine::Fields& f) override;

private:
    engine::Routine HideLater();
};

}  // namespace game
