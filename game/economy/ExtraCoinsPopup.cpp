/*
 * Runs the popup that trades a rewarded video for coins. OnShowing reads the amount and title,
 * settles whether a video can be offered and starts the timer that reveals the play button. From
 * there the player either goes on to the next level or asks for a video, whose outcome comes back
 * through the closed and granted callbacks; only the granted one pays coinsAmount.
 */
#include "game/economy/ExtraCoinsPopup.h"

#include <any>

#include "engine/content/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/foundation/GameConstants.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileAdsManager.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(ExtraCoinsPopup);

void ExtraCoinsPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("coinAmountText", coinAmountText);
    f("titleText", titleText);
    f("coinMarker", coinMarker);
    f("btnWatchVideo", btnWatchVideo);
    f("btnPlay", btnPlay);
    f("txtNoVideo", txtNoVideo);
}

void ExtraCoinsPopup::Start() {
    // The listeners hold a Ref and check it on each click, so a click after the popup is gone does
    // nothing.
    engine::Ref<ExtraCoinsPopup> self(this);
    if (engine::Button* b = btnPlay.get())
        b->onClick.addListener([self] {
            if (ExtraCoinsPopup* p = self.get()) p->onPlayClicked();
        });
    if (engine::Button* b = btnWatchVideo.get())
        b->onClick.addListener([self] {
            if (ExtraCoinsPopup* p = self.get()) p->onWatchVideoClicked();
        });
}

void ExtraCoinsPopup::OnShowing(const std::optional<PopupData>& inData) {
    // Hidden again on each showing, as an earlier one may have left it on; showPlayButtonLater
    // brings it back after 2 seconds.
    if (engine::Button* b = btnPlay.get()) b->gameObject()->setActive(false);
    // Element 0 must hold an int and element 1 a std::string, for example 50 and then a title. The
    // pointer form of any_cast gives null for another type instead of throwing, so a mismatch
    // keeps the earlier value; a title passed as a plain char pointer would be ignored.
    if (inData && !inData->empty())
        if (const int* n = std::any_cast<int>(&(*inData)[0])) coinsAmount = *n;
    if (inData && inData->size() > 1)
        if (const std::string* title = std::any_cast<std::string>(&(*inData)[1]))
            if (engine::Text* t = titleText.get()) t->setText(*title);
    if (engine::Text* t = coinAmountText.get()) t->setText("  " + std::to_string(coinsAmount));
    if (engine::RectTransform* m = coinMarker.get()) m->gameObject()->setActive(true);
    showVideoOffer();
    startRoutine(showPlayButtonLater());
}

void ExtraCoinsPopup::showVideoOffer() {
    const MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    // Checked once per showing, so a video that finishes loading while the popup is open does not
    // switch the button on. The button and the notice are never both set active.
    const bool available = ads && ads->RewardAdState() == AdState::Loaded;
    if (engine::Button* b = btnWatchVideo.get()) b->gameObject()->setActive(available);
    if (engine::Text* t = txtNoVideo.get()) t->gameObject()->setActive(!available);
}

engine::Routine ExtraCoinsPopup::showPlayButtonLater() {
    co_await engine::WaitForSeconds(2.0f);
    if (engine::Button* b = btnPlay.get()) b->gameObject()->setActive(true);
}

void ExtraCoinsPopup::onPlayClicked() {
    if (GameManager* game = GameManager::Instance()) game->StartNextLevel();
    if (engine::Button* b = btnPlay.get()) b->gameObject()->setActive(false);
    Hide(false);
}

void ExtraCoinsPopup::onWatchVideoClicked() {
    engine::Ref<ExtraCoinsPopup> self(this);
    auto closed = [self] {
        if (ExtraCoinsPopup* p = self.get()) p->OnRewardAdClosed();
    };
    // The reward reported by the ad is ignored; the player gets the amount this popup displayed.
    auto granted = [self](const std::string&, double) {
        if (ExtraCoinsPopup* p = self.get()) p->OnRewardAdGranted();
    };
    // An unanswered request must not leave the player waiting: a refused video closes the offer.
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    if (!ads || !ads->ShowRewardAd(closed, granted)) closed();
    // Sent after a refused request too, since it records the click and not a watched video.
    AnalyticsManager::sendEvent(std::string("rewarded_button_clicked"), std::string("referrer_name"),
                std::string("extra_coins_popup"));
}

void ExtraCoinsPopup::OnRewardAdClosed() { Hide(false); }

void ExtraCoinsPopup::OnRewardAdGranted() {
    // The offer is hidden before the confirmation popup is requested, which receives the same
    // amount as its first data element.
    Hide(false);
    if (GameManager* game = GameManager::Instance()) game->AddCoins(coinsAmount, false, "extra_coins");
    if (PopupManager* popups = PopupManager::Instance())
        popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::reward_ad_granted)), PopupData{coinsAmount});
}

}  // namespace game
