/*
 * Opens a follow-up popup through the popup manager, if there is one, after the base class has
 * done its own hiding work.
 */
#include "game/ui/popups/StorePopup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(StorePopup);

void StorePopup::OnHiding() {
    Popup::OnHiding();
    if (PopupManager* m = PopupManager::Instance()) m->Show("extra_coins", PopupData{50});
}

}  // namespace game
