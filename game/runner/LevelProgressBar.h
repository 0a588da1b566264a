#pragma once
// Drives the HUD's level progress bar from the runner's way to the finish line: at each level
// start the bar starts again from 0; while the runner runs, the bar is updated whenever the runner
// has covered one more step (5 %) of the way, once the previous update has finished counting.
// The bar shows while a run is under way: it fades in when the runner sets off and is hidden on
// the home screen and the other screens before it (where the world row has that place).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/EventParam.h"
#include "game/runner/ProgressContainer.h"

namespace game {

class RootController;

class LevelProgressBar : public engine::Component {
public:
    engine::Ref<ProgressContainer> bar;
    engine::Ref<engine::CanvasGroup> group;  // the bar's opacity
    static constexpr float kFadeSeconds = 0.25f;

    // Share of the way from the runner's start to the finish line, 0..1 (0 without a level).
    float share() const;

    void onLevelStarted(EventParam& param);
    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void showWhileRunning();

    engine::Ref<RootController> runner_;
    engine::Ref<engine::GameObject> finish_;
    float startZ_ = 0;
};

}  // namespace game
