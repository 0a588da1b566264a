#pragma once
// The pause popup, opened by the back key during a run. While it is open the game stands still
// (game time stops: the runner does not move forward, no timer of the level runs); it opens in
// real time. RESUME, its close button and the back key close it and the run goes on; HOME gives
// up the level in progress and builds it again under the home screen (progress and coins are as
// they were before the level began).
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/popups/Popup.h"

namespace game {

class PausePopup : public Popup {
public:
    engine::Ref<engine::Button> btnResume;
    engine::Ref<engine::Button> btnHome;

    bool IsPausing() const { return pausing_; }

    void onResumeClicked();
    void onHomeClicked();

    void OnShowing(const std::optional<PopupData>& inData) override;
    void OnHiding() override;
    void Start() override;
    void OnDestroy() override;
    void visit(engine::Fields& f) override;

private:
    void resumeTime();
    bool pausing_ = false;
    float heldTimeScale_ = 1;
};

}  // namespace game
