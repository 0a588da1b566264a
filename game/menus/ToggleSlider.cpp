/*
 * Turns presses, drags and SetToggle calls into one on/off state, a knob position and a colour
 * blend. Pointer events go to handlePosition, which either moves the knob along or picks a side
 * and calls SetToggle. While a press or a slide is under way, Update repaints from where the knob
 * stands. Start fetches the camera used to convert screen points to track points, then applies
 * defaultIsOn.
 */
#include "game/menus/ToggleSlider.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/animation/UIAnimation.h"

namespace game {

FD_COMPONENT(ToggleSlider);

void ToggleSlider::visit(engine::Fields& f) {
    f("defaultIsOn", defaultIsOn);
    f("handle", handle);
    f("handleSlideArea", handleSlideArea);
    f("handleAnimSpeed", handleAnimSpeed);
    f("handleFollowsMouse", handleFollowsMouse);
    f("handleColorGraphic", handleColorGraphic);
    f("handleOnColor", handleOnColor);
    f("handleOffColor", handleOffColor);
    f("onText", onText);
    f("offText", offText);
}

void ToggleSlider::Start() {
    if (engine::RectTransform* rect = RectT())
        if (engine::Canvas* canvas = rect->canvas()) canvasCamera = canvas->eventCamera();
    SetToggle(defaultIsOn, false);
    // Needed when no handle is set, because SetToggle then returns before it paints.
    paint(IsOn ? 1.0f : 0.0f);
    started_ = true;
}

float ToggleSlider::trackWidth() const {
    const engine::RectTransform* area = handleSlideArea.get();
    return area ? area->size().x : 0.0f;
}

void ToggleSlider::SetToggle(bool on, bool animate) {
    // The state is stored before the report, so a listener that reads IsOn sees the new value;
    // both happen even without a knob.
    IsOn = on;
    if (OnValueChanged) OnValueChanged(on);
    engine::RectTransform* knob = handle.get();
    if (!knob) return;
    const float w = trackWidth();
    const float target = on ? w / 2 : -w / 2;
    if (animate && handleAnimSpeed > 0) {
        UIAnimation* slide = UIAnimation::PositionX(*knob, target, handleAnimSpeed);
        if (!slide) return;
        slide->style = UIAnimation::Style::EaseOut;
        isHandleAnimating = true;
        engine::Ref<ToggleSlider> self(this);
        // The Ref is checked again when the slide ends. The last paint sets the exact end blend,
        // since this flag no longer keeps Update painting.
        slide->OnAnimationFinished([self, on](engine::GameObject&) {
            if (ToggleSlider* s = self.get()) {
                s->isHandleAnimating = false;
                s->paint(on ? 1.0f : 0.0f);
            }
        });
        slide->Play();
    } else {
        knob->setAnchoredPosition({target, 0});
        paint(on ? 1.0f : 0.0f);
    }
}

void ToggleSlider::onPointerDown(engine::PointerEventData& e) {
    isHandleMoving = true;
    handlePosition(e.position, false);
}

void ToggleSlider::onDrag(engine::PointerEventData& e) { handlePosition(e.position, false); }

void ToggleSlider::onPointerUp(engine::PointerEventData& e) {
    isHandleMoving = false;
    handlePosition(e.position, true);
}

void ToggleSlider::handlePosition(engine::Vec2 screenPoint, bool ended) {
    engine::RectTransform* area = handleSlideArea.get();
    if (!area) return;
    engine::Vec2 local;
    if (!engine::RectTransform::screenPointToLocalPointInRectangle(*area, screenPoint, canvasCamera.get(), local)) return;
    const float w = trackWidth();
    const float x = std::clamp(local.x, -w / 2, w / 2);
    // Without handleFollowsMouse a press already falls through to the choice below; with it, only
    // the release does.
    if (!ended && handleFollowsMouse) {
        if (engine::RectTransform* knob = handle.get()) knob->setAnchoredPosition({x, 0});
        return;
    }
    // The exact middle counts as off. A side that is already current makes no SetToggle call, so
    // nothing is reported twice.
    if (x > 0 && !IsOn) SetToggle(true, true);
    else if (x <= 0 && IsOn) SetToggle(false, true);
}

void ToggleSlider::Update() {
    if (!isHandleMoving && !isHandleAnimating) return;
    const engine::RectTransform* knob = handle.get();
    const float w = trackWidth();
    // With w 100 and the knob at 25 this paints (25 + 50) / 100 = 0.75; the width test avoids a
    // division by zero.
    if (knob && w > 0) paint((knob->anchoredPosition().x + w / 2) / w);
}

void ToggleSlider::paint(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (engine::Graphic* g = handleColorGraphic.get()) g->color = engine::Color::lerp(handleOffColor, handleOnColor, t);
    if (engine::Text* on = onText.get()) on->color.a = t;
    if (engine::Text* off = offText.get()) off->color.a = 1 - t;
}

}  // namespace game
