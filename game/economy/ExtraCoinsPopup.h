#pragma once
// Offers extra coins for a rewarded video. Without a video to show (this build has no ad network)
// the watch button says so and stays off; the play button goes on to the next level.
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/Popup.h"

namespace game {

class ExtraCoinsPopup : public Popup {
public:
    engine::Ref<engine::Text> coinAmountText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::RectTransform> coinMarker;
    engine::Ref<engine::Button> btnWatchVideo;
    engine::Ref<engine::Button> btnPlay;
    // Said instead of the offer when no video can be shown.
    engine::Ref<engine::Text> txtNoVideo;
    int coinsAmount = 0;

    void onPlayClicked();
    void onWatchVideoClicked();
    void OnRewardAdClosed();
    void OnRewardAdGranted();

    void OnShowing(const std::optional<PopupData>& inData) override;
    void visit(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine showPlayButtonLater();
    void showVideoOffer();
};

}  // namespace game
