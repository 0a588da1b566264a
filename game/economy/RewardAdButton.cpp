/*
 * Takes a button through the life of a rewarded video: Awake hooks the click and the ad manager's
 * loaded event, a click shows the video, and the callbacks raise the reward event or hide the
 * button when the video closes. No coins are added here; the event carries the amount and kind.
 * The adLoaded field follows these steps, but a click asks the ad manager for the current state.
 */
#include "game/economy/RewardAdButton.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/foundation/Logger.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileAdsManager.h"

namespace game {

FD_COMPONENT(RewardAdButton);

void RewardAdButton::visit(engine::Fields& f) {
    f("coinsToReward", coinsToReward);
    f("testMode", testMode);
    f("source", source);
    f("txtCoin", txtCoin);
    f.enumeration("type", type, {"coin", "character"});
    f("adLoaded", adLoaded);
    f("activeAfterLoaded", activeAfterLoaded);
}

void RewardAdButton::Awake() {
    engine::Ref<RewardAdButton> self(this);
    if (engine::Button* b = getComponent<engine::Button>())
        b->onClick.addListener([self] {
            if (RewardAdButton* r = self.get()) r->OnClick();
        });
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    // Subscribed before the button may hide itself, since this event is what brings a hidden
    // button back.
    if (ads)
        ads->OnRewardAdLoaded.add([self] {
            if (RewardAdButton* r = self.get()) r->OnRewardAdLoaded();
        });
    // Nothing to offer until a video is there.
    adLoaded = ads && ads->RewardAdState() == AdState::Loaded;
    // In test mode the button stays visible without a video, because a click then grants at once.
    if (!adLoaded && !testMode) gameObject()->setActive(false);
}

void RewardAdButton::Update() {
    if (engine::Text* t = txtCoin.get()) {
        const std::string text = std::to_string(coinsToReward);
        // Compared first, so the text is set only when the amount has changed.
        if (t->text != text) t->setText(text);
    }
}

void RewardAdButton::OnClick() {
    if (testMode) {
        OnRewardAdGranted();
        return;
    }
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    if (ads && ads->RewardAdState() == AdState::Loaded) {
        engine::Ref<RewardAdButton> self(this);
        // Closing and granting are separate callbacks: a video closed without a grant hides the
        // button but raises no reward.
        ads->ShowRewardAd(
            [self] {
                if (RewardAdButton* r = self.get()) r->OnRewardAdClosed();
            },
            [self](const std::string&, double) {
                if (RewardAdButton* r = self.get()) r->OnRewardAdGranted();
            });
        AnalyticsManager::sendEvent(std::string("rewarded_button_clicked"), std::string("referrer_name"), source);
        return;
    }
    // The button was visible without a loaded video; it hides, and a later load shows it again if
    // activeAfterLoaded is set.
    adLoaded = false;
    gameObject()->setActive(false);
    Logger::LogError("RewardAdButton", "The reward button was clicked but there is no ad loaded to show.");
}

void RewardAdButton::OnRewardAdGranted() {
    EventParam e;
    e.paramInt = coinsToReward;
    e.paramStr = type == RewardType::coin ? "coin" : "character";
    EventManager::TriggerEvent(GameConstants::GameEvents::REWARDED_AD_AWARDED, e);
}

void RewardAdButton::OnRewardAdLoaded() {
    adLoaded = true;
    if (activeAfterLoaded) gameObject()->setActive(true);
}

// Shows the button at once, whether or not a video is loaded, and lets later loads show it too.
void RewardAdButton::makeActive() {
    activeAfterLoaded = true;
    gameObject()->setActive(true);
}

void RewardAdButton::OnRewardAdClosed() {
    adLoaded = false;
    gameObject()->setActive(false);
}

}  // namespace game
