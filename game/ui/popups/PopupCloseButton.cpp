/*
 * Connects the element's Button to PopupManager's CloseActivePopup, and logs an error when there
 * is no Button.
 */
#include "game/ui/popups/PopupCloseButton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(PopupCloseButton);

void PopupCloseButton::Start() {
    engine::Button* button = getComponent<engine::Button>();
    if (!button) {
        engine::Log::error("[PopupCloseButton] " + gameObject()->name + " has no Button");
        return;
    }
    // Captures nothing, so the popup to close is chosen at the click and this component is not
    // needed by then.
    button->onClick.addListener([] {
        if (PopupManager* m = PopupManager::Instance()) m->CloseActivePopup();
    });
}

}  // namespace game
