#pragma once
// An on/off switch: a knob that slides across a track, tapped or dragged, tinting the knob and
// cross-fading "on"/"off" labels as it moves. The knob sits at +w/2 of the track when on and −w/2
// when off (w: the track's width). A tap on the right half switches on, on the left half off;
// with handleFollowsMouse the knob follows a drag and the side it is released on decides.
// SetToggle always reports the state to OnValueChanged, also when it did not change.
#include <functional>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ui/animation/UIElementBase.h"

namespace engine {
class Graphic;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ToggleSlider : public UIElementBase,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
public:
    bool defaultIsOn = true;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<engine::RectTransform> handleSlideArea;
    float handleAnimSpeed = 0.2f;  // seconds of the knob's slide; 0 or less: no slide
    bool handleFollowsMouse = true;
    engine::Ref<engine::Graphic> handleColorGraphic;
    engine::Color handleOnColor = engine::Color::white();
    engine::Color handleOffColor = engine::Color::white();
    engine::Ref<engine::Text> onText;
    engine::Ref<engine::Text> offText;
    engine::Ref<engine::GameObject> canvasCamera;
    bool isHandleMoving = false;
    bool isHandleAnimating = false;

    bool IsOn = false;
    std::function<void(bool)> OnValueChanged;

    void SetToggle(bool on, bool animate);
    bool started() const { return started_; }

    void onPointerDown(engine::PointerEventData& e) override;
    void onDrag(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    float trackWidth() const;
    void handlePosition(engine::Vec2 screenPoint, bool ended);
    void paint(float t);
    bool started_ = false;
};

}  // namespace game
