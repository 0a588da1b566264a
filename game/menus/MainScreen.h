#pragma once
// The home screen ("main") over the current level: the level's number, the coin counter, the
// entries of the game's features and a tap area covering the rest. A tap raises "TAPPED" and play
// begins: the screen fades out and lets touches through to the level until the next level starts.
//
// Tap and steer are one gesture: a drag that begins on the tap area also raises "TAPPED" and is
// handed on to the level's input receiver, so the runner starts with that same drag.
//
// The entries are the game controller's side action menus: they slide in whenever the home screen
// shows over a level (each level start, and coming back from another screen) and slide out when
// play begins or another screen takes over.
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/PointerHandlers.h"
#include "game/foundation/EventParam.h"
#include "game/ui/screens/Screen.h"

namespace engine {
class Button;
}

namespace game {

class MainScreen : public Screen, public engine::IBeginDragHandler, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    engine::Ref<engine::Button> btnTap;
    // Seconds of the fade when play begins.
    float playFadeDuration = 0.25f;

    // True from the tap until the next level starts.
    bool IsPlaying() const { return playing_; }
    // Brings the menus back when the home screen shows and play has not begun (a panel over it,
    // like the shop, has closed).
    static void MenusBackIfHome();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show(bool back, bool immediate) override;
    void Hide(bool back, bool immediate) override;
    void visit(engine::Fields& f) override;

    void onBeginDrag(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onEndDrag(engine::PointerEventData& e) override;

private:
    void Tapped();
    void OnLevelStarted(EventParam& param);
    static void ShowMenus(bool show);
    engine::Routine FirstShowOfMenus();
    bool playing_ = false;
};

}  // namespace game
