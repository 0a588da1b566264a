/*
 * Turns level events into score, health and coins, ends the level and steers the main camera to
 * marker viewpoints. The event handlers only change the numbers; Update compares them with the
 * thresholds and raises the completed or failed event. That event comes back through the
 * subscriptions made in OnEnable to OnWin or OnLose, so a result raised elsewhere takes the same
 * path. Both ShiftCam forms share startMoves and differ in when they copy the layers and whether
 * they wait for the arrival.
 */
#include "game/core/LevelScreen.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/LevelVerdict.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CameraController.h"
#include "game/runner/MainCamera.h"

namespace game {

FD_COMPONENT(LevelScreen);

void LevelScreen::visit(engine::Fields& f) {
    f("coins", coins);
    f("coinsEarned", coinsEarned);
    f.within("health", health, 1.0f, 1000.0f);
    f("score", score);
    f("requiredScores", requiredScores);
    f("isEnded", isEnded);
    f("forceWin", forceWin);
    f("forceLose", forceLose);
    f("winCam", winCam);
    f("startCam", startCam);
    f("startTime", startTime);
    f("onObjectiveCompleted", onObjectiveCompleted);
    f("onObjectiveFailed", onObjectiveFailed);
    f("onCollectibleEarned", onCollectibleEarned);
    f("onWin", onWin);
    f("onLose", onLose);
    f("onEnd", onEnd);
    f("onStartCamEnd", onStartCamEnd);
}

void LevelScreen::Awake() {
    // LevelTime() subtracts this stamp: for a level created 12 s after the scene loaded, a clock
    // reading of 20 s gives 8 s.
    startTime = static_cast<float>(engine::Time::timeSinceLevelLoad());
    ShowStartCam();
}

void LevelScreen::OnEnable() {
    using E = GameConstants::LEVEL_EVENTS;
    EventManager::StartListening(E::COLLECTIBLE_EARNED, this, &LevelScreen::OnCollectibleEarned);
    EventManager::StartListening(E::OBJECTIVE_COMPLETED, this, &LevelScreen::OnObjectiveCompleted);
    EventManager::StartListening(E::OBJECTIVE_FAILED, this, &LevelScreen::OnObjectiveFailed);
    EventManager::StartListening(E::LEVEL_COMPLETED, this, &LevelScreen::OnWin);
    EventManager::StartListening(E::LEVEL_FAILED, this, &LevelScreen::OnLose);
}

// Mirrors OnEnable entry by entry; a listener added there needs its removal here.
void LevelScreen::OnDisable() {
    using E = GameConstants::LEVEL_EVENTS;
    EventManager::StopListening(E::COLLECTIBLE_EARNED, this, &LevelScreen::OnCollectibleEarned);
    EventManager::StopListening(E::OBJECTIVE_COMPLETED, this, &LevelScreen::OnObjectiveCompleted);
    EventManager::StopListening(E::OBJECTIVE_FAILED, this, &LevelScreen::OnObjectiveFailed);
    EventManager::StopListening(E::LEVEL_COMPLETED, this, &LevelScreen::OnWin);
    EventManager::StopListening(E::LEVEL_FAILED, this, &LevelScreen::OnLose);
}

float LevelScreen::LevelTime() const { return static_cast<float>(engine::Time::timeSinceLevelLoad()) - startTime; }

// Rounds halves away from zero, so 12.5 s is sent as 13.
int LevelScreen::roundedLevelTime() const { return static_cast<int>(std::lround(LevelTime())); }

// With the default settings one completed objective lifts the score to 1 and wins, and three
// failed ones bring health from 3 to 0 and lose. The end flag goes up before the event is sent, so
// listeners already see an ended level and later frames send nothing more.
void LevelScreen::Update() {
    if (isEnded) return;
    if (score >= requiredScores || forceWin) {
        isEnded = true;
        EventParam param(nullptr, nullptr, roundedLevelTime());
        EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, param);
    }
    // Checked in the same frame: with both conditions both events go out, the completion first.
    if (health <= 0 || forceLose) {
        isEnded = true;
        EventParam param(nullptr, nullptr, roundedLevelTime());
        EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_FAILED, param);
    }
}

// ---------------------------------------------------------------- cameras

std::shared_ptr<engine::Tween> LevelScreen::startMoves(engine::Camera& main, const engine::Camera& cam) {
    // The three moves share one duration and one easing, so a caller that waits for the returned
    // one has in effect waited for all of them.
    engine::Transform& t = main.transform();
    const engine::Transform& to = cam.transform();
    engine::Tween::move(t, to.position(), kShiftTime)->setEase(engine::Ease::OutExpo);
    engine::Tween::rotate(t, to.eulerAngles(), kShiftTime)->setEase(engine::Ease::OutExpo);
    engine::Camera* m = &main;
    return engine::Tween::fieldOfView(
               engine::Ref<engine::Object>(m), [m] { return m->fieldOfView; }, [m](float v) { m->fieldOfView = v; },
               cam.fieldOfView, kShiftTime)
        ->setEase(engine::Ease::OutExpo);
}

// Both parameters are taken by value because the routine is suspended across frames; references to
// the caller's objects could dangle by the time it resumes.
engine::Routine LevelScreen::ShiftCam(engine::Ref<engine::Camera> cam, std::function<void(EventParam&)> onShiftEnd) {
    engine::Camera* main = mainCamera();
    if (!main) {
        // A level that brings its own main camera starts it after this component: once the
        // level's creation is over (the end of this frame) it is there.
        co_await engine::WaitForEndOfFrame();
        main = mainCamera();
    }
    engine::Camera* viewpoint = cam.get();
    // Ends without running the callback, so a missing camera also means that no end of the shift
    // is reported.
    if (!main || !viewpoint) co_return;
    engine::Ref<engine::Camera> mainRef(main);
    std::shared_ptr<engine::Tween> fov = startMoves(*main, *viewpoint);
    co_await fov->waitForCompletion();
    // Either camera may have been destroyed during the flight, so both are looked up again. The
    // layers change only on arrival here, and the callback runs even if a camera is gone.
    if (engine::Camera* m = mainRef.get())
        if (engine::Camera* v = cam.get()) m->cullingMask = v->cullingMask;
    EventParam empty;
    if (onShiftEnd) onShiftEnd(empty);
}

void LevelScreen::ShiftCam(engine::Camera& cam) {
    engine::Camera* main = mainCamera();
    if (!main) return;
    // The follower is switched off before the moves start, so the two do not both set the camera's
    // position. It is not switched on again here.
    if (CameraController* follower = main->getComponent<CameraController>()) follower->setEnabled(false);
    startMoves(*main, cam);
    main->cullingMask = cam.cullingMask;
}

void LevelScreen::ShowStartCam() {
    if (!startCam) return;
    engine::Ref<LevelScreen> self(this);
    // The callback fires about a second later and holds a Ref, so it does nothing if the component
    // has gone by then.
    startRoutine(ShiftCam(startCam, [self](EventParam& p) {
        if (LevelScreen* s = self.get()) s->OnStartCamEnd(p);
    }));
}

void LevelScreen::ShowWinCam() {
    if (engine::Camera* cam = winCam.get()) ShiftCam(*cam);
}

void LevelScreen::ShowLoseCam(engine::GameObject& killer) {
    // A killer with no camera among its children leaves the view where it is.
    if (engine::Camera* cam = killer.getComponentInChildren<engine::Camera>(true)) ShiftCam(*cam);
}

// ---------------------------------------------------------------- events

void LevelScreen::OnObjectiveCompleted(EventParam&) {
    score += 1;
    onObjectiveCompleted.invoke();
}

void LevelScreen::OnObjectiveFailed(EventParam&) {
    health -= 1;
    onObjectiveFailed.invoke();
}

// The running total takes every pickup, but the payable amount stops growing once the level has
// ended. With the default 100, a pickup of 5 gives 105 in coins and 5 in coinsEarned.
void LevelScreen::OnCollectibleEarned(EventParam& param) {
    onCollectibleEarned.invoke();
    coins += param.paramInt;
    if (!isEnded) coinsEarned += param.paramInt;
}

void LevelScreen::PayEarnedCoins() {
    if (coinsPaid) return;
    // A success is worth more than a soft fail: only a success pays the level's coins.
    if (LevelVerdict::of(gameObject()).softFail) return;
    // Set only after the soft-fail check, so a soft fail does not use up the single payment, while
    // a success with nothing earned does.
    coinsPaid = true;
    if (coinsEarned <= 0) return;
    // Saved and reported by the manager; the counter counts up when the coins fly to it.
    if (GameManager* manager = GameManager::InstanceIfExists()) manager->AddCoins(coinsEarned, false, "level_coins");
}

// The coins are paid before the camera and the reactions start, so whatever reacts to the win
// finds the balance already raised.
void LevelScreen::OnWin(EventParam&) {
    isEnded = true;
    PayEarnedCoins();
    ShowWinCam();
    onWin.invoke();
    onEnd.invoke();
}

void LevelScreen::OnLose(EventParam& param) {
    isEnded = true;
    // The event Update sends carries no object, so a loss by health or by force keeps the current
    // view; only a sender that names a killer moves the camera.
    if (engine::GameObject* killer = param.paramObj.get()) ShowLoseCam(*killer);
    onLose.invoke();
    onEnd.invoke();
}

void LevelScreen::OnStartCamEnd(EventParam&) { onStartCamEnd.invoke(); }

}  // namespace game
