#pragma once
// The daily gift popup ("daily_gift"): closed boxes; the box the player taps flies to the middle,
// opens and shows the gift drawn by DailyGiftManager; the coins of a coin gift (paid at the tap)
// then fly to the counter and the popup closes. After one tap the boxes stay shut until the popup
// is shown again. Closed before the coins have flown (back key), the counter is brought up at once.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Math.h"
#include "game/daily/GiftBox.h"
#include "game/ui/popups/Popup.h"

namespace game {

class DailyGiftPopup : public Popup {
public:
    // Content fields.
    std::vector<engine::Ref<GiftBox>> giftBoxes;  // in tap-index order
    engine::Ref<engine::GameObject> giftAnimMarker;
    engine::AnimationCurve giftAnimCurve = engine::AnimationCurve::easeInOut(0, 0, 1, 1);

    void OnGiftSelected(int index);

    void OnShowing(const std::optional<PopupData>& inData) override;
    void OnHiding() override;
    void visit(engine::Fields& f) override;
    void Start() override;

private:
    struct Place {
        engine::Ref<engine::GameObject> parent;
        int sibling = 0;
        engine::Vec2 anchoredPosition{0, 0};
        engine::Vec3 scale{1, 1, 1};
        engine::Vec2 lidPosition{0, 0}, giftPosition{0, 0};
    };
    void setUp();
    void restoreBoxes();
    void setBoxesClickable(bool on);
    void flyCoins(GiftBox& box);
    engine::Routine giftRoutine(engine::Ref<GiftBox> box, engine::SpritePtr sprite, int amount, bool coins);

    bool setUp_ = false;
    bool chosen_ = false;
    int coinsToFly_ = 0;  // paid, not yet flown to the counter
    engine::Ref<GiftBox> chosenBox_;
    std::vector<Place> places_;
};

}  // namespace game
