#pragma once
// The level-complete panel: shows what the level came to (a success, or how many more judges a
// soft fail needed; the judges dressed out of the twelve needed; the coins paid), fades in, fills
// the reward bar from (n - 1) / total to n / total, then offers the next-level button (after a soft
// fail with RETRY beside it) and, by the game's state, the update button (the app's store page)
// or the remove-ads button (the store popup).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/LevelVerdict.h"

namespace game {

class LevelCompleteHandler : public engine::Component {
public:
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Text> rewardProgressText;
    engine::Ref<engine::Slider> rewardProgressSlider;
    engine::Ref<engine::GameObject> coinContainer;
    engine::Ref<engine::RectTransform> coinMarker;
    engine::Ref<engine::Text> coinAmountText;
    // The level's result: the verdict, "judges dressed J/12" and "coins earned N".
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Text> judgesText;
    engine::Ref<engine::Text> coinsText;
    float fadeInAnimDuration = 0.3f;
    float progressBarAnimDuration = 0.6f;
    // Unset: the level controller's next-level button.
    engine::Ref<engine::Button> btnNextLevel;
    engine::Ref<engine::Button> btnUpdate;
    engine::Ref<engine::Button> btnRemoveAds;
    // Shown beside NEXT after a soft fail: plays the level again. NEXT moves right by
    // `pairOffset` reference px to make room; RETRY is placed at the left in content.
    engine::Ref<engine::Button> btnRetry;
    float pairOffset = 265;
    // The app's package id in the store link "market://details?id=<id>".
    std::string appPackageId = "com.fabricdash.game";

    void Hide();
    engine::Routine AnimateIn();
    engine::Routine AnimateLevelComplete(int numCompleted, int total);
    void ShowLevelComplete(int completedLevelNumber, bool nextLevelCompleted) {}
    // Fills the result texts in the current language: the verdict and the coins paid.
    void ShowResult(const LevelVerdict& verdict, int coins);
    void onUpdateButtonClicked();
    void onRemoveAdsClicked();
    // Which of the update and remove-ads buttons the end of the reveal shows.
    static void chooseButtons(bool sdkManagerExists, bool updateAvailable, bool adsRemoved, int lastCompletedLevel,
                              bool& showUpdate, bool& showRemoveAds);

    void visit(engine::Fields& f) override;
    void Start() override;

private:
    void setGroup(float alpha, bool live);
    void placeNext(bool besideRetry);
    bool softFail_ = false;
    bool nextHomeKnown_ = false;
    engine::Vec2 nextHome_{0, 0};
    engine::Button* nextButton() const;
    static void show(engine::Button* b, bool on);
};

}  // namespace game
