#pragma once
// Fits its element between the top and bottom of the device's safe area (notches, rounded corners,
// the home indicator): the top offset keeps clear of the area above the safe rectangle, the bottom
// offset of the area below it; the horizontal offsets stay. An element anchored to one height
// rather than stretched (a top bar, a button at the bottom) keeps its size and moves by the inset
// on its side instead.
#include <optional>

#include "engine/scene/Ref.h"
#include "game/ui/animation/UIElementBase.h"

namespace game {

class MobileAdsManager;

class AdjustPanelForSafeArea : public UIElementBase {
public:
    bool adjustForBannerAd = false;

    void AdjustForSafeArea();

    // Fits at start, and again when the ad service has initialised or ads were removed (a banner's
    // place changes).
    void Start() override;
    void OnDestroy() override;
    void visit(engine::Fields& f) override;

private:
    engine::Ref<MobileAdsManager> ads_;
    int adsRemovedHandler_ = 0;
    int adsInitializedHandler_ = 0;
    std::optional<float> placed_;  // the authored anchored y of an element anchored to one height
};

}  // namespace game
