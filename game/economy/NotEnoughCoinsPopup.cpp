/*
 * Turns a tap on the popup's button into a move to the store: the popup hides, the store popup is
 * requested, and a store_opened event records that the player came from here.
 */
#include "game/economy/NotEnoughCoinsPopup.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/GameConstants.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(NotEnoughCoinsPopup);

void NotEnoughCoinsPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("btnStore", btnStore);
}

void NotEnoughCoinsPopup::Start() {
    // The listener holds a Ref and checks it at each click, so a click after the popup is gone
    // does nothing.
    engine::Ref<NotEnoughCoinsPopup> self(this);
    if (engine::Button* b = btnStore.get())
        b->onClick.addListener([self] {
            if (NotEnoughCoinsPopup* p = self.get()) p->OnStoreClicked();
        });
}

void NotEnoughCoinsPopup::OnStoreClicked() {
    Hide(false);
    if (PopupManager* popups = PopupManager::Instance()) popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::store)));
    AnalyticsManager::sendEvent(std::string("store_opened"), std::string("referrer_name"), std::string("not_enough_coins"));
}

}  // namespace game
