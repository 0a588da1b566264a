#include "game/runner/RootController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/FinishController.h"
#include "game/runner/InputManager.h"
#include "game/runner/RunnerSound.h"

namespace game {

FD_COMPONENT(RootController);

std::string RootController::contentProblem() const {
    // A runner that cannot reach the end of its level would leave the player stuck on the track.
    if (!std::isfinite(forwardSpeed) || forwardSpeed <= 0 || forwardSpeed > kMaxForwardSpeed)
        return "forwardSpeed must be above 0 and at most " + std::to_string(static_cast<int>(kMaxForwardSpeed)) +
               ", not " + engine::Fields::describe(engine::Json(forwardSpeed));
    if (!std::isfinite(horizontalSpeed) || horizontalSpeed < 0 || horizontalSpeed > kMaxHorizontalSpeed)
        return "horizontalSpeed must be from 0 to " + std::to_string(static_cast<int>(kMaxHorizontalSpeed)) + ", not " +
               engine::Fields::describe(engine::Json(horizontalSpeed));
    if (!rootObject) return "rootObject names no object: the runner has nothing to move";
    const engine::GameObject* top = gameObject();
    while (top->parent()) top = top->parent();
    if (!top->getComponentInChildren<FinishController>(true)) return "the level has no finish line (no FinishController)";
    // The line the stack crosses is what ends the run; without it the level would never end.
    bool line = false;
    std::function<void(const engine::GameObject&)> look = [&](const engine::GameObject& g) {
        if (line) return;
        if (g.compareTag("FinishLine") && g.getComponent<engine::Collider>()) line = true;
        for (int i = 0; i < g.childCount() && !line; ++i) look(*g.child(i));
    };
    look(*top);
    if (!line) return "the level has no finish line (no object tagged FinishLine with a trigger to cross)";
    return {};
}

void RootController::visit(engine::Fields& f) {
    f("inputManager", inputManager);
    f("forwardSpeed", forwardSpeed);
    f("horizontalSpeed", horizontalSpeed);
    f("xOffset", xOffset);
    f("horizontalInput", horizontalInput);
    f("inputClampValue", inputClampValue);
    f("gameStarted", gameStarted);
    f("isFinishing", isFinishing);
    f("Finish", Finish);
    f("finishTrigger", finishTrigger);
    f("softFail", softFail);
    f("rootObject", rootObject);
    f("CollectiblesParent", CollectiblesParent);
    f("GirlCount", GirlCount);
    f("dresscount", dresscount);
    f("finishController", finishController);
}

void RootController::Awake() {
    if (engine::GameObject* head = rootObject.get()) CollectiblesParent = head->parent();
    inputManager = InputManager::Instance();
    RunnerSound::Stop("success");  // a leftover of the previous level
}

void RootController::StartGame() {
    gameStarted = true;
    RunnerSound::Play("bkg-music", true, 0);
}

void RootController::Update() {
    InputManager* input = inputManager.get();
    if (!gameStarted && input && input->isBeginDrag()) StartGame();
    finishCheck();
}

void RootController::FixedUpdate() {
    if (!gameStarted || isFinishing) return;
    const float step = engine::Time::deltaTime();
    forwardMovement(step);
    InputManager* input = inputManager.get();
    if (!input) return;
    // The movement of every drag event since the last step, the last moves of a drag that ended
    // since then included. The step a drag ends on does not slide; its movement waits a step.
    if (!input->isDrag() && input->pendingDragX() == 0) return;
    if (input->isEndDrag()) return;
    horizontalInput = input->takeDragX(inputClampValue);
    if (horizontalInput != 0) SlideMovement();
}

void RootController::forwardMovement(float step) {
    engine::Transform& t = transform();
    t.translate(t.forward() * (forwardSpeed * step));
}

void RootController::SlideMovement() {
    InputManager* input = inputManager.get();
    if (input && input->isEndDrag()) return;
    engine::GameObject* head = rootObject.get();
    if (!head) return;
    engine::Transform& t = head->transform();
    t.translate(t.right() * (horizontalSpeed * horizontalInput));
    engine::Vec3 local = t.localPosition();
    local.x = std::clamp(local.x, -xOffset, xOffset);
    t.setLocalPosition(local);
}

bool RootController::waitingForDresses() const {
    engine::GameObject* stack = CollectiblesParent.get();
    const bool hasChildren = stack && stack->childCount() > 0;
    if (!(hasChildren && GirlCount <= kMaxJudgesOfSoftFail && dresscount != 0)) return false;
    // A dress knocked off stays counted and a dress may miss every judge: once the stack has
    // passed the last judge and no dress is still flying to one, nothing can change any more, so
    // the check stops waiting. Without the judges' controller the plain wait on the count holds.
    if (finishTrigger) {
        FinishController* finish = finishController.get();
        if (finish && finish->stackPassedLastJudge()) return false;
    }
    return true;
}

void RootController::finishCheck() {
    if (waitingForDresses()) return;
    if (!isFinishing && finishTrigger) {
        forwardSpeed = 0;
        isFinishing = true;
        startRoutine(TriggerFinish());
        if (GirlCount <= kMaxJudgesOfSoftFail) softFail = true;
    }
}

engine::Routine RootController::finishBehCRT(engine::Ref<RootController> runner) {
    RootController* r = runner.get();
    if (!r) co_return;
    r->finishTrigger = true;
    engine::Log::info("FinishLine1");
    r->horizontalSpeed = 0;
    if (engine::GameObject* head = r->rootObject.get()) head->transform().setLocalPosition(engine::Vec3(0, 0, 0));
    co_await engine::WaitForSeconds(0.1f);
    if (RootController* after = runner.get()) after->forwardSpeed = kFinishSpeed;
}

engine::Routine RootController::TriggerFinish() {
    Finish = true;
    RunnerSound::Stop("bkg-music");
    if (GirlCount > kMaxJudgesOfSoftFail) RunnerSound::Play("success");
    co_await engine::WaitForSeconds(1.5f);
    EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, EventParam());
}

}  // namespace game
