/*
 * Shows a name on a card and restarts its hide timer on each showing.
 */
#include "game/economy/CategoryPopup.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace game {

FD_COMPONENT(CategoryPopup);

void CategoryPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("txtCategory", txtCategory);
    f("autoHideSeconds", autoHideSeconds);
}

void CategoryPopup::OnShowing(const std::optional<PopupData>& inData) {
    if (inData && !inData->empty())
        if (const std::string* name = std::any_cast<std::string>(&inData->front()))
            if (engine::Text* t = txtCategory.get()) t->setText(*name);
    // A timer from an earlier showing would cut this one short: reopened after 1 s of 1.2, the
    // card would vanish 0.2 s later.
    stopAllRoutines();
    if (autoHideSeconds > 0) startRoutine(HideLater());
}

engine::Routine CategoryPopup::HideLater() {
    co_await engine::WaitForSeconds(autoHideSeconds);
    // The card may already have been closed during the wait.
    if (state == State::Shown || state == State::Showing) Hide(false);
}

}  // namespace game
