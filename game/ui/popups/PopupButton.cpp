/*
 * On a click of the element's Button, asks PopupManager to show popupId, which is read at the
 * click and not in Start.
 */
#include "game/ui/popups/PopupButton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(PopupButton);

void PopupButton::Start() {
    engine::Button* button = gameObject()->getComponent<engine::Button>();
    if (!button) return;
    // The listener holds a Ref, not a bare pointer, and does nothing once it yields null.
    engine::Ref<PopupButton> self(this);
    button->onClick.addListener([self] {
        PopupButton* b = self.get();
        if (!b) return;
        if (PopupManager* popups = PopupManager::Instance()) popups->Show(b->popupId);
    });
}

}  // namespace game
