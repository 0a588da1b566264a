#pragma once
// Shown when a theme costs more coins than the player has: its button leads to the store.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/popups/Popup.h"

namespace game {

class NotEnoughCoinsPopup : public Popup {
public:
    engine::Ref<engine::Button> btnStore;

    void OnStoreClicked();

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
