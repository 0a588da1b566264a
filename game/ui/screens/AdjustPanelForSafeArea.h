#pragma once
// Fits its element between the top and bottom of the device's safe area (notches, rounded corners,
// the home indicator): the top offset keeps clear of the area above the safe rectangle, the bottom
// offset of the area below it; the horizontal offsets stay.
#include "game/ui/animation/UIElementBase.h"

namespace game {

class AdjustPanelForSafeArea : public UIElementBase {
public:
    bool adjustForBannerAd = false;

    void AdjustForSafeArea();

    void Start() override;
    void visit(engine::Fields& f) override;
};

}  // namespace game
