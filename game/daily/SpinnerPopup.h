#pragma once
// The daily spin popup ("dailySpin"): the wheel with its eight prize tiles, the free spin button
// and the video button. The prize is fixed by the shuffle made when the spin starts and read from
// tile 0, the one under the pointer when the wheel rests. The shuffles come from a generator of
// the popup's own, made anew at every showing from the wall clock (and the run's seed, so a
// recorded session replays to the same prizes). No ad network exists in this build, so
// once the day's free spin is used the popup says when the next one comes instead of offering a
// video that would never play.
#include <vector>

#include "engine/platform/RandomGenerator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/daily/SpinWheel.h"
#include "game/economy/AwardItem.h"
#include "game/foundation/AwardModel.h"
#include "game/ui/popups/Popup.h"

namespace game {

class SpinnerPopup : public Popup {
public:
    // Content fields.
    engine::Ref<engine::Button> btnSpin;
    engine::Ref<engine::Button> btnVideo;
    engine::Ref<SpinWheel> spinWheel;
    engine::Ref<engine::Text> txtTimeRemained;      // when the next free spin comes
    engine::Ref<engine::Text> txtTimeRemainedDesc;  // shown with it

    // State.
    AwardModel awardedModel;
    bool wonReward = false;
    std::vector<engine::Ref<AwardItem>> awardItems;
    bool playedVideo = false;
    engine::RandomGenerator random;

    // The eight prizes in their fixed order, shuffled with `random` (every arrangement equally likely).
    std::vector<AwardModel> getAwardModels();
    // A new `random`, seeded from the time of the showing.
    void newRandom();

    void onSpinClicked();
    void onVideoClicked();
    void onSpinnerStopped();
    void onRewardAwarded(const std::string& rewardId, int rewardAmount);
    void OnRewardAdClosed();
    void updateAfterVideoReward();
    void setSpinnerItems();
    void arrangeButtonVisibilities();

    void OnShowing(const std::optional<PopupData>& inData) override;
    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    void setUp();
    engine::Routine spinAfterVideo();
    void showTimeRemained(bool on);
    bool setUp_ = false;
};

}  // namespace game
