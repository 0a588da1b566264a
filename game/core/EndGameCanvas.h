#pragma once
// The end-game panel: revealed 2 s after every level end (won or lost), each end event starting
// its own wait. The panel's level-complete part (LevelCompleteHandler) is hidden at every level
// start and at every completion, and after a completion the reveal plays it with the player's
// place in the current group of levels, so its bar ("NEXT GIFT") fills by one step per level.
// When the bar of a group fills (its last level completed, in order), the award popup opens with
// the group's gift of coins, saved at once; they fly into the counter when the popup closes.
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BaseController.h"
#include "game/core/EventParam.h"

namespace game {

class LevelCompleteHandler;

class EndGameCanvas : public BaseController {
public:
    static constexpr float kRevealSeconds = 2.0f;

    engine::Ref<engine::RectTransform> panel;
    // Levels in one group of the world map.
    int levelsPerGroup = 5;
    // Coins given when a group's last level completes.
    int groupGiftCoins = 100;

    void AppearEffect(EventParam& param);
    engine::Routine AppearEffectAfterSeconds(float seconds);

    void onLevelStarted(EventParam& param);
    void onLevelCompleted(EventParam& param);
    void GiveGroupGift();

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine revealLevelComplete(float seconds, int numCompleted, int level);
    LevelCompleteHandler* handler() const;
    engine::RoutineHandle pendingReveal_;
    bool giftShown_ = false;  // the group gift's award popup is open
};

}  // namespace game
