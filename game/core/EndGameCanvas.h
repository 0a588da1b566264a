#pragma once
// The end-game panel: revealed 2 s after every level end (won or lost), each end event starting
// its own wait. The panel's level-complete part (LevelCompleteHandler) is hidden at every level
// start and at every completion, and after a completion the reveal plays it with the player's
// place in the current group of levels, so its bar fills by one step per level.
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

    void AppearEffect(EventParam& param);
    engine::Routine AppearEffectAfterSeconds(float seconds);

    void onLevelStarted(EventParam& param);
    void onLevelCompleted(EventParam& param);

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine revealLevelComplete(float seconds, int numCompleted);
    LevelCompleteHandler* handler() const;
    engine::RoutineHandle pendingReveal_;
};

}  // namespace game
