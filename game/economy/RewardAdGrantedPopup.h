#pragma once
// Confirms coins granted by a rewarded video; when it closes the granted coins fly to the counter
// (they were already added, so the flight only brings the counter up to the total).
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/Popup.h"

namespace game {

class RewardAdGrantedPopup : public Popup {
public:
    engine::Ref<engine::Text> coinsRewardedText;
    engine::Ref<engine::RectTransform> coinMarker;
    engine::Ref<engine::Button> btnClaim;
    int coinsRewarded = 0;

    void OnClaimButtonClicked() { Hide(false); }

    void OnShowing(const std::optional<PopupData>& inData) override;
    void OnHiding() override;
    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
