#pragma once
// The runner: waits for the first drag, then moves forward every physics step while the finger's
// drag movement slides the head of the stack sideways inside a band: each step takes what the
// finger moved since the last one, so the head goes as far as the finger did and stops with it. Holds the counters and flags of the
// finish: crossing the line, the finish check and the closing routine.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace game {

class InputManager;
class FinishController;

class RootController : public engine::Component {
public:
    // The success threshold: more than this many dressed judges.
    static constexpr int kMaxJudgesOfSoftFail = 11;
    static constexpr float kFinishSpeed = 22.5f;
    // Faster than this no player could steer; content beyond it is refused.
    static constexpr float kMaxForwardSpeed = 100.0f;
    static constexpr float kMaxHorizontalSpeed = 50.0f;

    engine::Ref<InputManager> inputManager;
    float forwardSpeed = 10;
    // World units of sideways travel per reference pixel (1080 wide) of finger travel.
    float horizontalSpeed = 0.01f;
    float xOffset = 2.6f;
    // The drag movement (reference pixels) the last slide used.
    float horizontalInput = 0;
    // The most drag movement one physics step slides by (reference pixels); a faster flick is
    // slid over the next steps.
    float inputClampValue = 60;
    bool gameStarted = false;
    bool isFinishing = false;
    bool Finish = false;
    bool finishTrigger = false;
    bool softFail = false;
    engine::Ref<engine::GameObject> rootObject;
    engine::Ref<engine::GameObject> CollectiblesParent;
    int GirlCount = 0;
    int dresscount = 0;
    // The judges of this level; the finish check stops waiting once no dress of the stack can
    // still reach one of them. Set in content or by the finish controller at its creation.
    engine::Ref<FinishController> finishController;

    void StartGame();
    void forwardMovement(float step);
    void SlideMovement();
    // Per-frame finish check: starts the finish sequence once there is nothing left to wait for.
    void finishCheck();
    // True while the finish check waits for dresses still on their way to the judges.
    bool waitingForDresses() const;

    // Crossing the finish line; hosted by the item that touched the line first.
    static engine::Routine finishBehCRT(engine::Ref<RootController> runner);
    engine::Routine TriggerFinish();

    void visit(engine::Fields& f) override;
    std::string contentProblem() const override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace game
