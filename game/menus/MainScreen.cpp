/*
 * Moves the home screen between two states, waiting and playing, held in `playing_`. A tap or the
 * start of a drag raises TAPPED, hides the menus and fades the screen; a started level or a new
 * Show returns it to waiting. The side menus follow the same changes through the game controller.
 * Drags are passed to InputManager in either state, so steering goes on after the screen has let
 * go.
 */
#include "game/menus/MainScreen.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/InputManager.h"
#include "game/ui/screens/ScreenManager.h"

namespace game {

FD_COMPONENT(MainScreen);

void MainScreen::visit(engine::Fields& f) {
    Screen::visit(f);
    f("btnTap", btnTap);
    f("playFadeDuration", playFadeDuration);
}

void MainScreen::Start() {
    Screen::Start();
    // Without the tap button neither the listener nor the delayed first show of the menus is set
    // up.
    if (!btnTap) {
        engine::Log::error("[MainScreen] " + gameObject()->name + " has no btnTap");
        return;
    }
    btnTap->onClick.addListener([this] { Tapped(); });
    startRoutine(FirstShowOfMenus());
}

engine::Routine MainScreen::FirstShowOfMenus() {
    // The menus put their entries out of sight at their first frame (a show before it has nothing
    // to move); the home screen is up by then.
    co_await engine::NextFrame();
    // Checked after the wait because the screen may have been hidden, or a tap may have begun
    // play, during that frame.
    if (IsVisible() && !playing_) ShowMenus(true);
}

void MainScreen::OnEnable() {
    Screen::OnEnable();
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &MainScreen::OnLevelStarted);
}

void MainScreen::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &MainScreen::OnLevelStarted);
    Screen::OnDisable();
}

void MainScreen::Show(bool back, bool immediate) {
    playing_ = false;
    Screen::Show(back, immediate);
    ShowMenus(true);
}

void MainScreen::Hide(bool back, bool immediate) {
    Screen::Hide(back, immediate);
    ShowMenus(false);
}

void MainScreen::MenusBackIfHome() {
    ScreenManager* m = ScreenManager::InstanceIfExists();
    auto* home = m ? dynamic_cast<MainScreen*>(m->currentScreen.get()) : nullptr;
    // While play is on, the home screen is still the current screen though faded out, so the flag
    // has to be tested as well.
    if (home && !home->playing_) ShowMenus(true);
}

void MainScreen::ShowMenus(bool show) {
    GameManager* manager = GameManager::InstanceIfExists();
    GameController* controller = manager ? manager->gameController.get() : nullptr;
    // Before the manager or its controller exists the request is dropped, not stored, so a later
    // call has to bring the menus in.
    if (!controller) return;
    if (show) controller->showActionMenu();
    else controller->hideActionMenu();
}

void MainScreen::Tapped() {
    engine::Log::info("----->tapped");
    // Raised on every call, even during play; only the fade and the menu change below are limited
    // to the first tap.
    EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::TAPPED, EventParam());
    if (playing_) return;
    // Play begins: the menus step aside at once for touches and fade out of sight.
    playing_ = true;
    ShowMenus(false);
    engine::CanvasGroup* cg = CG();
    // Set at once and not at the end of the fade: while alpha runs down over `playFadeDuration`,
    // touches must already reach the level beneath.
    cg->interactable = false;
    cg->blocksRaycasts = false;
    UIAnimation* fade = UIAnimation::Alpha(*gameObject(), 0, playFadeDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->OnAnimationFinished(nullptr);
    fade->Play();
}

void MainScreen::OnLevelStarted(EventParam&) {
    // The old value is kept because it decides below whether a fade in is needed, while the flag
    // itself is cleared even when another screen is current.
    bool wasPlaying = playing_;
    playing_ = false;
    ScreenManager* m = ScreenManager::InstanceIfExists();
    if (m && m->currentScreen.get() != this) return;
    ShowMenus(true);  // the level setup has just hidden them
    // A home screen that was not faded out by a tap is left alone; running the fade from 0 on it
    // would make it blink.
    if (!wasPlaying) return;
    SetVisibility(true);
    UIAnimation* fade = UIAnimation::Alpha(*gameObject(), 0, 1, playFadeDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    fade->OnAnimationFinished(nullptr);
    fade->Play();
}

void MainScreen::onBeginDrag(engine::PointerEventData& e) {
    // TAPPED goes out before the drag is handed on, so its listeners have been told when the input
    // manager gets the gesture. The check keeps a drag made during play from raising it again.
    if (!playing_) Tapped();
    if (InputManager* input = InputManager::InstanceIfExists()) input->onBeginDrag(e);
}

void MainScreen::onDrag(engine::PointerEventData& e) {
    if (InputManager* input = InputManager::InstanceIfExists()) input->onDrag(e);
}

void MainScreen::onEndDrag(engine::PointerEventData& e) {
    if (InputManager* input = InputManager::InstanceIfExists()) input->onEndDrag(e);
}

}  // namespace game
