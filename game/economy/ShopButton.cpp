/*
 * Forwards a click on its own button to ShopManager, showing or hiding the shop according to one
 * content flag.
 */
#include "game/economy/ShopButton.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/economy/ShopManager.h"

namespace game {

FD_COMPONENT(ShopButton);

void ShopButton::visit(engine::Fields& f) { f("open", open); }

void ShopButton::Start() {
    engine::Ref<ShopButton> self(this);
    if (engine::Button* b = getComponent<engine::Button>())
        b->onClick.addListener([self] {
            if (ShopButton* s = self.get()) s->OnButtonClicked();
        });
}

void ShopButton::OnButtonClicked() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return;
    // The empty argument is a completion callback left unset, as nothing here waits for the slide
    // to end.
    if (open) shop->Show({});
    else shop->Hide({});
}

}  // namespace game
