/*
 * Drives the level-complete part of the end panel through one cycle: Hide clears it, ShowResult
 * fills in the texts and remembers a soft fail, and AnimateLevelComplete fades it in, fills the
 * progress bar and only then brings up the buttons. ShowResult has to come before the animation,
 * because softFail_ decides on the retry button and on the place of the next button. The animation
 * must run as a routine of this component, or Hide cannot stop it.
 */
#include "game/levelend/LevelCompleteHandler.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/App.h"
#include "engine/services/Localization.h"
#include "engine/services/Localize.h"
#include "engine/services/LocalizeParams.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/foundation/GameConstants.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/animation/UIAnimation.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/text/LocalizedText.h"

namespace game {

FD_COMPONENT(LevelCompleteHandler);

void LevelCompleteHandler::visit(engine::Fields& f) {
    f("nextLevelText", nextLevelText);
    f("rewardProgressText", rewardProgressText);
    f("rewardProgressSlider", rewardProgressSlider);
    f("coinContainer", coinContainer);
    f("coinMarker", coinMarker);
    f("coinAmountText", coinAmountText);
    f("resultText", resultText);
    f("judgesText", judgesText);
    f("coinsText", coinsText);
    f("fadeInAnimDuration", fadeInAnimDuration);
    f("progressBarAnimDuration", progressBarAnimDuration);
    f("btnNextLevel", btnNextLevel);
    f("btnUpdate", btnUpdate);
    f("btnRemoveAds", btnRemoveAds);
    f("btnRetry", btnRetry);
    f("pairOffset", pairOffset);
    f("appPackageId", appPackageId);
}

void LevelCompleteHandler::Start() {
    // The listeners hold a Ref and check it at each click, so a click after this handler is gone
    // does nothing.
    engine::Ref<LevelCompleteHandler> self(this);
    if (engine::Button* b = btnUpdate.get()) b->onClick.addListener([self] {
        if (LevelCompleteHandler* h = self.get()) h->onUpdateButtonClicked();
    });
    if (engine::Button* b = btnRemoveAds.get()) b->onClick.addListener([self] {
        if (LevelCompleteHandler* h = self.get()) h->onRemoveAdsClicked();
    });
    // The controller is looked up at each click, so no pointer is kept that could go stale.
    if (engine::Button* b = btnRetry.get()) b->onClick.addListener([] {
        if (GameController* c = engine::World::current().findObjectOfType<GameController>(true)) c->onRetryClicked();
    });
}

void LevelCompleteHandler::placeNext(bool besideRetry) {
    engine::Button* next = nextButton();
    if (!next) return;
    engine::RectTransform& r = engine::RectTransform::of(*next->gameObject());
    // The home position is read once, before the first move, and the offset is added to that, not
    // to the current place. With a home x of 0 and an offset of 150, repeated calls give 150 each
    // time, not 300.
    if (!nextHomeKnown_) {
        nextHome_ = r.anchoredPosition();
        nextHomeKnown_ = true;
    }
    r.setAnchoredPosition(besideRetry ? nextHome_ + engine::Vec2(pairOffset, 0) : nextHome_);
}

engine::Button* LevelCompleteHandler::nextButton() const {
    if (engine::Button* b = btnNextLevel.get()) return b;
    // Unset in content: the level controller's next-level button.
    GameController* controller = engine::World::current().findObjectOfType<GameController>(true);
    // May be null; show and placeNext accept that.
    return controller ? controller->btnNextLevel.get() : nullptr;
}

void LevelCompleteHandler::show(engine::Button* b, bool on) {
    if (b) b->gameObject()->setActive(on);
}

// Both input flags change together: a group at alpha 0 that still blocked raycasts would catch
// taps while unseen.
void LevelCompleteHandler::setGroup(float alpha, bool live) {
    engine::GameObject* g = gameObject();
    engine::CanvasGroup* group = g->getComponent<engine::CanvasGroup>();
    if (!group) group = g->addComponent<engine::CanvasGroup>();
    group->alpha = alpha;
    group->interactable = live;
    group->blocksRaycasts = live;
}

void LevelCompleteHandler::Hide() {
    // A reveal still running would bring the buttons back.
    stopAllRoutines();
    // Tweens are killed before alpha is set, since one still running on it could overwrite the 0.
    engine::Tween::killAll(gameObject());
    setGroup(0, false);
    show(nextButton(), false);
    show(btnRetry.get(), false);
    placeNext(false);
}

engine::Routine LevelCompleteHandler::AnimateIn() {
    engine::GameObject* g = gameObject();
    engine::CanvasGroup* group = g->getComponent<engine::CanvasGroup>();
    if (!group) group = g->addComponent<engine::CanvasGroup>();
    // Fading from the current alpha avoids a jump if the panel is already partly visible. After
    // Hide, input stays off until the wait below ends.
    UIAnimation::Alpha(*g, group->alpha, 1.0f, fadeInAnimDuration)->Play();
    co_await engine::WaitForSeconds(fadeInAnimDuration);
    group->interactable = true;
    group->blocksRaycasts = true;
}

void LevelCompleteHandler::chooseButtons(bool sdkManagerExists, bool updateAvailable, bool adsRemoved,
                                         int lastCompletedLevel, bool& showUpdate, bool& showRemoveAds) {
    showUpdate = false;
    showRemoveAds = false;
    if (!sdkManagerExists) return;
    showUpdate = updateAvailable;
    // A pending update wins, so the two buttons are never chosen together.
    if (updateAvailable || adsRemoved) return;
    // True for 8, 12, 16 and so on: 4 is below the limit and 6 is not a multiple of 4. The -1
    // passed when there is no GameManager fails the first test.
    showRemoveAds = lastCompletedLevel >= 6 && lastCompletedLevel % 4 == 0;
}

engine::Routine LevelCompleteHandler::AnimateLevelComplete(int numCompleted, int total) {
    co_await engine::WaitFor(startRoutine(AnimateIn()));
    // The bar moves by one level's share: 3 of 5 goes from 0.4 to 0.6. total must not be 0;
    // EndGameCanvas passes at least 1.
    const float from = static_cast<float>(numCompleted - 1) / static_cast<float>(total);
    const float to = static_cast<float>(numCompleted) / static_cast<float>(total);
    float timer = 0;
    // Runs at least once, so a duration of 0 still puts the bar at its end value. The clamp stops
    // an overshoot: with a duration of 1 and a timer of 1.2, share is 1.
    do {
        co_await engine::WaitForEndOfFrame();
        timer += engine::Time::deltaTime();
        const float share = progressBarAnimDuration > 0 ? std::min(timer / progressBarAnimDuration, 1.0f) : 1.0f;
        if (engine::Slider* bar = rewardProgressSlider.get()) bar->setValue(from + (to - from) * share);
    } while (timer < progressBarAnimDuration);

    // The next button moves aside only if there is a retry button to stand beside it.
    placeNext(softFail_ && btnRetry);
    show(nextButton(), true);
    show(btnRetry.get(), softFail_);
    show(btnUpdate.get(), false);
    show(btnRemoveAds.get(), false);
    const GameManager* manager = GameManager::InstanceIfExists();
    const SDKManager* sdk = SDKManager::InstanceIfExists();
    const MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    bool showUpdate = false, showRemoveAds = false;
    chooseButtons(sdk != nullptr, sdk && sdk->isAppUpdateAvailable, ads && ads->AdsRemoved(),
                  manager ? manager->LastCompletedLevel : -1, showUpdate, showRemoveAds);
    show(btnUpdate.get(), showUpdate);
    show(btnRemoveAds.get(), showRemoveAds);
}

void LevelCompleteHandler::ShowResult(const LevelVerdict& verdict, int coins) {
    softFail_ = verdict.softFail;
    if (engine::Text* t = resultText.get()) {
        // One missing judge has a text of its own; for other counts the number goes in through
        // MISSING.
        const std::string term = !verdict.softFail      ? "result_success"
                                 : verdict.missing == 1 ? "result_judge_missing_one"
                                                        : "result_judges_missing";
        LocalizedText::Show(t, term, {{"MISSING", std::to_string(verdict.missing)}});
        t->color = verdict.softFail ? engine::Color(1.0f, 0.62f, 0.35f, 1) : engine::Color(1.0f, 0.85f, 0.25f, 1);
    }
    LocalizedText::Show(judgesText.get(), "result_judges", {{"JUDGES", std::to_string(verdict.judges)}});
    LocalizedText::Show(coinsText.get(), "result_coins", {{"COINS", std::to_string(coins)}});
}

void LevelCompleteHandler::onRemoveAdsClicked() {
    if (PopupManager* popups = PopupManager::Instance()) popups->Show(std::string(GameConstants::nameOf(GameConstants::PopupId::store)));
    AnalyticsManager::sendEvent("remove_ads_clicked", "referrer_name", std::string("level_end"));
    AnalyticsManager::sendEvent("store_opened", "referrer_name", std::string("remove_ads"));
}

void LevelCompleteHandler::onUpdateButtonClicked() {
    AnalyticsManager::sendEvent("update_button_clicked", "referrer_name", std::string("android"));
    // The market scheme is handled by the store app on Android, which opens the page of this
    // package id.
    engine::App::openURL("market://details?id=" + appPackageId);
}

}  // namespace game
