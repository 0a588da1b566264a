/*
 * Fills the popup from a positional PopupData: picture, price, then the level still needed.
 * OnShowing falls back to no picture and zeros for what it can't read, then shows either the
 * unlock button or the level text. Start makes the button close the popup, and no payment happens
 * here.
 */
#include "game/economy/UnlockThemePopup.h"
#include "game/ui/text/LocalizedText.h"

#include <any>

#include "engine/content/ComponentRegistry.h"

namespace game {

FD_COMPONENT(UnlockThemePopup);

void UnlockThemePopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("listItemImage", listItemImage);
    f("costText", costText);
    f("btnUnlock", btnUnlock);
    f("txtLevelNeeded", txtLevelNeeded);
}

void UnlockThemePopup::Start() {
    engine::Ref<UnlockThemePopup> self(this);
    if (engine::Button* b = btnUnlock.get())
        b->onClick.addListener([self] {
            if (UnlockThemePopup* p = self.get()) p->Hide(false);
        });
}

void UnlockThemePopup::OnShowing(const std::optional<PopupData>& inData) {
    engine::SpritePtr picture;
    int price = 0, levelNeeded = 0;
    // Each slot is read only if the list is long enough. The pointer form of any_cast yields null
    // on a type mismatch instead of throwing, so the default stays; a price must be stored as
    // exactly int, not long.
    if (inData && !inData->empty())
        if (const auto* s = std::any_cast<engine::SpritePtr>(&(*inData)[0])) picture = *s;
    if (inData && inData->size() > 1)
        if (const int* n = std::any_cast<int>(&(*inData)[1])) price = *n;
    if (inData && inData->size() > 2)
        if (const int* n = std::any_cast<int>(&(*inData)[2])) levelNeeded = *n;
    if (engine::Image* i = listItemImage.get()) i->sprite = picture;
    if (engine::Text* t = costText.get()) t->setText(std::to_string(price));
    // A level of 0 shows the button and hides the text; a level of 5 hides the button and shows
    // the text with LEVELS set to "5".
    if (engine::Button* b = btnUnlock.get()) b->gameObject()->setActive(levelNeeded == 0);
    if (engine::Text* t = txtLevelNeeded.get()) {
        t->gameObject()->setActive(levelNeeded > 0);
        LocalizedText::Show(t, "unlock_theme_levels", {{"LEVELS", std::to_string(levelNeeded)}});
    }
}

}  // namespace game
