#pragma once
// A button that plays a rewarded video and announces the reward (REWARDED_AD_AWARDED); listeners
// pay. It shows only while a video is loaded, so without an ad network (this build) it stays
// hidden rather than waiting for a video that never comes.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class RewardAdButton : public engine::Component {
public:
    enum class RewardType { coin = 0, character = 1 };

    int coinsToReward = 0;
    bool testMode = false;  // grant without showing a video
    std::string source = "not_set";
    engine::Ref<engine::Text> txtCoin;
    RewardType type = RewardType::coin;
    bool adLoaded = false;
    bool activeAfterLoaded = true;

    void OnClick();
    void OnRewardAdGranted();
    void OnRewardAdLoaded();
    void OnRewardAdClosed();
    void makeActive();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
};

}  // namespace game
