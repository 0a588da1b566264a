/*
 * Shows how many coins were granted and, on hiding, starts their flight from the popup's marker to
 * the counter. The claim button only hides the popup, so any way of closing that reaches OnHiding
 * plays the same flight.
 */
#include "game/economy/RewardAdGrantedPopup.h"

#include <any>

#include "engine/content/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinAnimationManager.h"

namespace game {

FD_COMPONENT(RewardAdGrantedPopup);

void RewardAdGrantedPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("coinsRewardedText", coinsRewardedText);
    f("coinMarker", coinMarker);
    f("btnClaim", btnClaim);
}

void RewardAdGrantedPopup::Start() {
    engine::Ref<RewardAdGrantedPopup> self(this);
    if (engine::Button* b = btnClaim.get())
        b->onClick.addListener([self] {
            if (RewardAdGrantedPopup* p = self.get()) p->OnClaimButtonClicked();
        });
}

void RewardAdGrantedPopup::OnShowing(const std::optional<PopupData>& inData) {
    // Cleared first so that a showing without an amount does not reuse the previous one.
    coinsRewarded = 0;
    if (inData && !inData->empty())
        if (const int* n = std::any_cast<int>(&(*inData)[0])) coinsRewarded = *n;
    if (engine::Text* t = coinsRewardedText.get()) t->setText("x " + std::to_string(coinsRewarded));
    if (engine::RectTransform* m = coinMarker.get()) m->gameObject()->setActive(true);
}

void RewardAdGrantedPopup::OnHiding() {
    Popup::OnHiding();
    const GameManager* game = GameManager::InstanceIfExists();
    CoinAnimationManager* coins = CoinAnimationManager::InstanceIfExists();
    // The total already includes the reward: with 350 coins and 50 rewarded, the counter runs from
    // 300 to 350. The flight is started before the marker it leaves from is turned off.
    if (game && coins) coins->AnimateCoins(game->NumCoins - coinsRewarded, game->NumCoins, coinMarker.get(), 100, 0, nullptr);
    if (engine::RectTransform* m = coinMarker.get()) m->gameObject()->setActive(false);
}

}  // namespace game
