#pragma once
// The store popup: leaving it always leads to the offer of 50 extra coins ("extra_coins").
#include "game/ui/popups/Popup.h"

namespace game {

class StorePopup : public Popup {
public:
    void OnHiding() override;
};

}  // namespace game
