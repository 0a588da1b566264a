/*
 * Plays the choosing of a gift box, from tap to closing. setUp records where each box belongs and
 * hooks up its button; every showing puts the boxes back from those records. A tap has
 * DailyGiftManager draw and pay the gift at once, then giftRoutine plays the flight, the opening
 * and the coins. coinsToFly_ links the routine with OnHiding, so that whichever gets there first
 * brings the counter up to date.
 */
#include "game/daily/DailyGiftPopup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/daily/DailyGiftManager.h"
#include "game/economy/CoinAnimationManager.h"
#include "game/ui/animation/UIAnimation.h"

namespace game {

FD_COMPONENT(DailyGiftPopup);

void DailyGiftPopup::visit(engine::Fields& f) {
    Popup::visit(f);
    f("giftBoxes", giftBoxes);
    f("giftAnimMarker", giftAnimMarker);
    f("giftAnimCurve", giftAnimCurve);
}

// The first showing comes before the first frame; whichever comes first sets the popup up.
void DailyGiftPopup::setUp() {
    // Runs once only: a second pass would add another listener to each button and could record
    // boxes that have already moved.
    if (setUp_) return;
    setUp_ = true;
    // The listeners hold a Ref and check it when called, so a tap does not reach a popup that is
    // gone.
    engine::Ref<DailyGiftPopup> self(this);
    places_.clear();
    for (size_t i = 0; i < giftBoxes.size(); ++i) {
        Place place;
        if (GiftBox* box = giftBoxes[i].get()) {
            engine::GameObject& g = *box->gameObject();
            place.parent = g.parent();
            place.sibling = g.siblingIndex();
            place.anchoredPosition = engine::RectTransform::of(g).anchoredPosition();
            place.scale = g.transform().localScale();
            if (box->giftTop) place.lidPosition = engine::RectTransform::of(*box->giftTop).anchoredPosition();
            if (box->giftContainer) place.giftPosition = engine::RectTransform::of(*box->giftContainer).anchoredPosition();
            if (auto* button = g.getComponent<engine::Button>()) {
                const int index = static_cast<int>(i);
                button->onClick.addListener([self, index] {
                    if (DailyGiftPopup* p = self.get()) p->OnGiftSelected(index);
                });
            }
        }
        // An empty slot gets a default Place too, which keeps places_[i] in step with
        // giftBoxes[i].
        places_.push_back(place);
    }
}

void DailyGiftPopup::Start() { setUp(); }

void DailyGiftPopup::OnShowing(const std::optional<PopupData>&) {
    setUp();
    // Needs the places recorded by setUp, hence the order.
    restoreBoxes();
    setBoxesClickable(true);
    chosen_ = false;
}

// After a normal run flyCoins has already set coinsToFly_ to 0, so the coins do not fly twice.
void DailyGiftPopup::OnHiding() {
    // Closed after the tap but before the coins flew in: the counter must still reach the total.
    if (coinsToFly_ > 0)
        if (GiftBox* box = chosenBox_.get()) flyCoins(*box);
    Popup::OnHiding();
}

// Boxes back in their rows, shut, for another showing.
void DailyGiftPopup::restoreBoxes() {
    // Undoes the fade that OnGiftSelected starts on the container.
    if (animContainer)
        if (auto* group = animContainer->gameObject()->getComponent<engine::CanvasGroup>()) group->alpha = 1;
    for (size_t i = 0; i < giftBoxes.size() && i < places_.size(); ++i) {
        GiftBox* box = giftBoxes[i].get();
        if (!box) continue;
        engine::GameObject& g = *box->gameObject();
        const Place& place = places_[i];
        // Animations are removed before the values are reset; one still running from an early
        // close could overwrite them.
        UIAnimation::DestroyAllAnimations(g);
        // Only a box that was moved under the marker needs its old parent and its place in the row
        // again.
        if (place.parent && g.parent() != place.parent.get()) {
            g.setParent(place.parent.get(), false);
            g.setSiblingIndex(place.sibling);
        }
        engine::RectTransform::of(g).setAnchoredPosition(place.anchoredPosition);
        g.transform().setLocalScale(place.scale);
        for (engine::GameObject* part : {box->giftTop.get(), box->giftBase.get()}) {
            if (!part) continue;
            UIAnimation::DestroyAllAnimations(*part);
            part->setActive(true);
            if (auto* group = part->getComponent<engine::CanvasGroup>()) group->alpha = 1;
        }
        if (engine::GameObject* lid = box->giftTop.get()) engine::RectTransform::of(*lid).setAnchoredPosition(place.lidPosition);
        if (engine::GameObject* gift = box->giftContainer.get()) {
            UIAnimation::DestroyAllAnimations(*gift);
            engine::RectTransform::of(*gift).setAnchoredPosition(place.giftPosition);
            // The gift waits transparent and inactive inside the shut box until the next opening.
            if (auto* group = gift->getComponent<engine::CanvasGroup>()) group->alpha = 0;
            gift->setActive(false);
        }
    }
}

void DailyGiftPopup::setBoxesClickable(bool on) {
    for (auto& ref : giftBoxes)
        if (GiftBox* box = ref.get())
            if (auto* button = box->gameObject()->getComponent<engine::Button>()) button->interactable = on;
}

void DailyGiftPopup::OnGiftSelected(int index) {
    // One tap per showing: a second box tapped during the animation does nothing.
    if (chosen_ || index < 0 || index >= static_cast<int>(giftBoxes.size())) return;
    GiftBox* box = giftBoxes[static_cast<size_t>(index)].get();
    if (!box) return;
    chosen_ = true;
    setBoxesClickable(false);
    // Under the marker, position (0, 0) is the marker's own spot, which is where giftRoutine sends
    // the box.
    if (engine::GameObject* marker = giftAnimMarker.get()) box->gameObject()->setParent(marker, true);
    DailyGiftManager* manager = DailyGiftManager::Instance();
    const DailyGiftManager::GiftInfo* gift = manager ? manager->PickGift() : nullptr;
    // No manager or no gifts in content: there is nothing to play, so the popup closes at once.
    if (!gift) {
        Hide(false);
        return;
    }
    const bool coins = gift->giftId == "coin";
    // Set only after PickGift has paid, since flyCoins takes the total to include this amount.
    // Other gifts leave 0, and nothing flies.
    coinsToFly_ = coins ? gift->giftAmount : 0;
    chosenBox_ = box;
    startRoutine(giftRoutine(box, gift->giftImage, gift->giftAmount, coins));
    if (animContainer) {
        UIAnimation* fade = UIAnimation::Alpha(*animContainer->gameObject(), 0, 1.0f);
        fade->Play();
    }
}

// Takes a Ref to the box, because the box may be gone by the time a wait ends; it is looked up
// again before the coins fly.
engine::Routine DailyGiftPopup::giftRoutine(engine::Ref<GiftBox> boxRef, engine::SpritePtr sprite, int amount, bool coins) {
    GiftBox* box = boxRef.get();
    if (!box) co_return;
    engine::RectTransform& rect = engine::RectTransform::of(*box->gameObject());
    // The box ends at the marker's scale, or at (1, 1, 1) when no marker is set.
    const engine::Vec3 target = giftAnimMarker ? giftAnimMarker->transform().localScale() : engine::Vec3(1, 1, 1);
    std::vector<UIAnimation*> flight = {UIAnimation::PositionX(rect, 0, 1), UIAnimation::PositionY(rect, 0, 1),
                                        UIAnimation::ScaleX(rect, target.x, 1), UIAnimation::ScaleY(rect, target.y, 1)};
    for (UIAnimation* a : flight) {
        a->style = UIAnimation::Style::Custom;
        a->animationCurve = giftAnimCurve;
        a->Play();
    }
    // The four animations start together with the same duration, so waiting for the last one
    // covers them all. A lost animation counts as landed; otherwise the wait might never end.
    engine::Ref<UIAnimation> last(flight.back());
    auto landed = [last] { return !last || !last->IsPlaying(); };
    co_await engine::WaitUntil(landed);
    co_await engine::WaitFor(startRoutine(box->PlayOpenAnimation(std::move(sprite), amount)));
    co_await engine::WaitForSeconds(1.0f);
    if (coins)
        if (GiftBox* b = boxRef.get()) flyCoins(*b);
    // Reached for every kind of gift; one without coins just stays on view for the second above.
    Hide(false);
}

void DailyGiftPopup::flyCoins(GiftBox& box) {
    const int amount = coinsToFly_;
    // Cleared before anything else, so the Hide that follows finds no coins left to fly.
    coinsToFly_ = 0;
    GameManager* gm = GameManager::InstanceIfExists();
    if (!gm) return;
    CoinAnimationManager* coins = CoinAnimationManager::InstanceIfExists();
    engine::GameObject* marker = box.CoinMarker();
    // The total already holds the gift: with 150 coins after a gift of 50, the counter runs from
    // 100 to 150. Without a marker to start from, it jumps straight to 150.
    if (coins && marker) coins->AnimateCoins(gm->NumCoins - amount, gm->NumCoins, &engine::RectTransform::of(*marker), 200.0f, 0.0f, {});
    else if (coins) coins->SetCoinsText(gm->NumCoins);
}

}  // namespace game
