#pragma once
// The end-game panel: revealed 2 s after every level end (won or lost), each end event starting
// its own wait. The panel's level-complete part (LevelCompleteHandler) is hidden at every level
// start and at every completion, and after a completion the reveal plays it with the player's
// place in the current group of levels, so its bar ("NEXT GIFT") fills by one step per level.
// The group's last level, completed in order, pays the group's gift of coins with the completion
// (saved at once); when the bar has filled the award popup shows it, and the coins fly into the
// counter when it closes.
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/BaseController.h"
#include "game/foundation/EventParam.h"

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
    void ShowGroupGift();

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine revealLevelComplete(float seconds, int numCompleted);
    LevelCompleteHandler* handler() const;
    engine::RoutineHandle pendingReveal_;
    bool giftShown_ = false;  // the group gift's award popup is open
    int giftOwed_ = 0;        // paid with the completion, shown when the bar has filled
};

}  // namespace game
