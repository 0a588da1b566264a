#pragma once
// Base of the controls a player presses: the interactable switch (together with the groups
// above) and the colour tint of the target graphic while pressed or disabled.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic tinted by the state; the first graphic on the same object when not set.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own switch and every group above allow interaction, and it is active and enabled.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint the current state gives.
    Color stateColor() const;
    void applyTint();

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void visit(Fields& f) override;

protected:
    bool pressed_ = false;

private:
    mutable CanvasGroupChain groups_;  // asked every frame by the tint
};

}  // namespace engine
