/*
 * Runs the prize wheel popup, from shuffling prizes onto the tiles to handing the won one to
 * DailySpinManager. A free spin and a video spin both go through onSpinClicked, which starts the
 * wheel and shuffles; when the wheel stops, onSpinnerStopped reads tile 0 and has it paid.
 * arrangeButtonVisibilities derives from the manager, the wheel and the ad state which one of
 * three things to show: the spin button, the video button or the time left. setUp must run before
 * the tiles are filled, since it collects them.
 */
#include "game/daily/SpinnerPopup.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "game/daily/DailySpinManager.h"
#include "game/daily/DayStamp.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileAdsManager.h"
#include "game/ui/text/LocalizedText.h"

namespace game {

FD_COMPONENT(SpinnerPopup);

void SpinnerPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("btnSpin", btnSpin);
    f("btnVideo", btnVideo);
    f("spinWheel", spinWheel);
    f("txtTimeRemained", txtTimeRemained);
    f("txtTimeRemainedDesc", txtTimeRemainedDesc);
}

// Mixes the clock with a draw from the shared generator by XOR, so two showings in the same
// millisecond can still get different seeds.
void SpinnerPopup::newRandom() {
    const auto now = static_cast<uint64_t>(engine::Clock::nowUtcMilliseconds());
    random = engine::RandomGenerator(now ^ engine::Random::next());
}

// Two entries each of coin, letter, shuffle and tile, so after the shuffle a given tile holds a
// given entry with chance 1/8 and a coin prize of either size with 2/8.
std::vector<AwardModel> SpinnerPopup::getAwardModels() {
    std::vector<AwardModel> prizes = {{"coin", 10},    {"letter", 1}, {"coin", 25},    {"shuffle", 1},
                                      {"tile", 1},     {"tile", 1},   {"shuffle", 1},  {"letter", 1}};
    // Fisher-Yates: from the last position down to 1, swap with a position drawn from 0..i.
    for (int i = static_cast<int>(prizes.size()) - 1; i >= 1; --i) {
        // The upper bound is exclusive, hence i + 1: the first step, i = 7, draws 0..7 and may
        // leave the entry in place. Leaving i out would make some arrangements impossible.
        const int k = random.range(0, i + 1);
        std::swap(prizes[static_cast<size_t>(i)], prizes[static_cast<size_t>(k)]);
    }
    return prizes;
}

// The first showing comes before the first frame; whichever comes first sets the popup up.
void SpinnerPopup::setUp() {
    if (setUp_) return;
    // Guards the listeners below: a second stop handler on the wheel would pay the prize twice for
    // one spin.
    setUp_ = true;
    awardItems.clear();
    for (AwardItem* item : gameObject()->getComponentsInChildren<AwardItem>(true)) awardItems.emplace_back(item);
    // The handlers capture a Ref and look the popup up at each call, doing nothing when it comes
    // back null.
    engine::Ref<SpinnerPopup> self(this);
    if (engine::Button* b = btnSpin.get())
        b->onClick.addListener([self] {
            if (SpinnerPopup* p = self.get()) p->onSpinClicked();
        });
    if (engine::Button* b = btnVideo.get())
        b->onClick.addListener([self] {
            if (SpinnerPopup* p = self.get()) p->onVideoClicked();
        });
    if (SpinWheel* wheel = spinWheel.get())
        wheel->spinnerStopDelegate.push_back([self] {
            if (SpinnerPopup* p = self.get()) p->onSpinnerStopped();
        });
}

void SpinnerPopup::Start() {
    EventManager::TriggerEvent(GameConstants::GameEvents::SPINNER_OPENED, EventParam());
    setUp();
    // A spin started by the first showing keeps its tiles: they decide its prize.
    if (!spinWheel || !spinWheel->spinning()) {
        newRandom();
        setSpinnerItems();
    }
    arrangeButtonVisibilities();
}

void SpinnerPopup::OnShowing(const std::optional<PopupData>&) {
    setUp();
    // Left over from an earlier showing, playedVideo would make the popup hide itself after a free
    // spin.
    playedVideo = false;
    wonReward = false;
    if (!spinWheel || !spinWheel->spinning()) {
        newRandom();
        setSpinnerItems();
    }
    arrangeButtonVisibilities();
    AnalyticsManager::sendEvent("spinner_opened");
}

void SpinnerPopup::setSpinnerItems() {
    std::vector<AwardModel> prizes = getAwardModels();
    // Stops at the shorter list: with five tiles only the first five shuffled prizes are placed.
    for (size_t i = 0; i < awardItems.size() && i < prizes.size(); ++i)
        if (AwardItem* item = awardItems[i].get()) item->setModel(prizes[i]);
}

void SpinnerPopup::arrangeButtonVisibilities() {
    const DailySpinManager* manager = DailySpinManager::InstanceIfExists();
    // A turning wheel counts as no free spin, so the button cannot come back before the prize is
    // paid, even though the day stamp is still the old one.
    const bool free = manager && manager->hasSpin() && !(spinWheel && spinWheel->spinning());
    if (engine::Button* b = btnSpin.get()) {
        b->gameObject()->setActive(free);
        b->interactable = free;
    }
    // Without a rewarded video ready there is nothing to offer: the video button stays hidden and
    // the popup says when the next free spin comes.
    const MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    const bool video = !free && ads && ads->RewardAdState() == AdState::Loaded;
    if (engine::Button* b = btnVideo.get()) b->gameObject()->setActive(video);
    // Shown only when neither button is, so the three never overlap.
    showTimeRemained(!free && !video);
}

void SpinnerPopup::showTimeRemained(bool on) {
    engine::Text* text = txtTimeRemained.get();
    if (text) text->gameObject()->setActive(on);
    if (engine::Text* desc = txtTimeRemainedDesc.get()) desc->gameObject()->setActive(on);
    if (!on || !text) return;
    const int64_t now = engine::Clock::nowUtcMilliseconds();
    const std::optional<int64_t> midnight = DayStamp::MidnightOf(DailySpinManager::InstanceIfExists()
                                                                      ? DailySpinManager::Instance()->lastAwardTimestamp
                                                                      : std::string());
    // Time from now to the midnight that ends the stamp's day, held at 0 once that has passed.
    const int64_t left = midnight ? std::max<int64_t>(0, *midnight + DayStamp::DayMilliseconds - now) : 0;
    // Rounds up to whole minutes, so the text does not reach 0 while time remains: 1 ms left gives
    // 1 minute, and 3,600,001 ms gives 61, shown as 1 hour 1 minute.
    const int64_t minutes = (left + 59999) / 60000;
    LocalizedText::Show(text, "daily_spin_time", {{"HOURS", std::to_string(minutes / 60)}, {"MINUTES", std::to_string(minutes % 60)}});
}

// While the time text is visible, each frame repeats the whole choice, not just the text, so a
// rewarded video that finishes loading also brings its button up. With a button showing instead,
// nothing is recomputed here.
void SpinnerPopup::Update() {
    // The time left counts down while the popup is open; at 00:00 UTC the free spin is back.
    if (state == State::Shown && txtTimeRemained && txtTimeRemained->gameObject()->activeSelf()) arrangeButtonVisibilities();
}

void SpinnerPopup::onSpinClicked() {
    if (SpinWheel* wheel = spinWheel.get()) wheel->Spin();
    // This shuffle decides the prize, as the wheel comes to rest on tile 0 again: if it puts 25
    // coins there, 25 coins are paid. It continues the current generator without a new seed.
    setSpinnerItems();
    if (engine::Button* b = btnSpin.get()) {
        b->gameObject()->setActive(false);
        b->interactable = false;
    }
    AnalyticsManager::sendEvent("spinner_used");
}

void SpinnerPopup::onSpinnerStopped() {
    if (!awardItems.empty())
        if (AwardItem* tile = awardItems[0].get()) awardedModel = tile->model;
    // PickAward stamps today, so it has to come before the buttons are arranged; otherwise the
    // free spin would still count as due.
    if (DailySpinManager* manager = DailySpinManager::Instance()) manager->PickAward(awardedModel);
    arrangeButtonVisibilities();
    // After a video spin the popup closes by itself; after a free spin it stays open with the
    // video offer or the time left.
    if (playedVideo) Hide(false);
    AnalyticsManager::sendEvent("spinner_award", std::string("item_name"), awardedModel.type);
}

void SpinnerPopup::onVideoClicked() {
    engine::Ref<SpinnerPopup> self(this);
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    const bool showing = ads && ads->ShowRewardAd(
                                    [self] {
                                        if (SpinnerPopup* p = self.get()) p->OnRewardAdClosed();
                                    },
                                    [self](const std::string& id, double amount) {
                                        if (SpinnerPopup* p = self.get()) p->onRewardAwarded(id, static_cast<int>(amount));
                                    });
    AnalyticsManager::sendEvent("rewarded_button_clicked", std::string("referrer_name"), std::string("spinner"));
    // Refused: no video can be shown now, so the button goes.
    if (!showing) arrangeButtonVisibilities();
}

// The id and amount are ignored: a reward is worth one spin whatever the ad reports.
void SpinnerPopup::onRewardAwarded(const std::string&, int) {
    wonReward = true;
    playedVideo = true;
    updateAfterVideoReward();
}

void SpinnerPopup::OnRewardAdClosed() {
    if (wonReward) {
        engine::Ref<SpinnerPopup> self(this);
        DispatcherHelper::RunOnMainThread([self] {
            if (SpinnerPopup* p = self.get()) p->updateAfterVideoReward();
        });
    }
    wonReward = false;
}

void SpinnerPopup::updateAfterVideoReward() {
    if (engine::Button* b = btnVideo.get()) b->gameObject()->setActive(false);
    startRoutine(spinAfterVideo());
}

// Goes through the same path as a press of the spin button, so a video spin is also logged as
// "spinner_used".
engine::Routine SpinnerPopup::spinAfterVideo() {
    co_await engine::WaitForSeconds(0.3f);
    onSpinClicked();
}

}  // namespace game
