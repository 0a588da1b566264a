/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and the handle.
 * Pointer input becomes a fraction of an area, then a value; this and every setter end in set,
 * which clamps, rounds, redraws and notifies in that order. The visuals are therefore current when
 * a listener runs.
 */
#include "engine/ui/Slider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(Slider);

void Slider::visit(Fields& f) {
    Selectable::visit(f);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f.enumeration("direction", direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value_);
}

// Loading fills value_ directly, so it is brought into range and drawn here, without an event.
void Slider::OnEnable() { set(value_, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(math::lerp(minValue, maxValue, math::clamp01(t))); }
void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
    // Ordering the bounds allows a minValue above maxValue, and std::clamp requires the lower
    // bound first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because the range or direction may differ since the last
    // call.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(v);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // At t = 0.25 a reversed fill spans anchors 0.75..1, a normal one 0..0.25.
        if (reversed) mn[axis] = 1 - t;
        else mx[axis] = t;
        fill->setAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // Equal anchors along the axis pin the handle to one point; across it they span the whole
        // parent.
        mn[axis] = mx[axis] = reversed ? 1 - t : t;
        handle->setAnchors(mn, mx);
    }
}

void Slider::followPointer(const PointerEventData& e) {
    // The area the value runs over: the handle's (or fill's) parent, else the slider itself.
    RectTransform* area = nullptr;
    // The handle's parent wins over the fill's, and a parent without a RectTransform is passed
    // over.
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (!area && r && r->gameObject()->parent()) area = r->gameObject()->parent()->getComponent<RectTransform>();
    if (!area) area = &RectTransform::of(*gameObject());
    Vec2 local;
    if (!RectTransform::screenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera.get(), local)) return;
    Rect r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Local space has the pivot at its origin, so the rectangle's start is subtracted: for x from
    // -100 and width 200, a local x of 50 gives 0.75. An empty area gives 0.
    float t = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    setNormalizedValue(reversed ? 1 - t : t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    // The base call returns silently when interaction is off, hence the second test.
    if (isInteractable()) followPointer(e);
}

void Slider::onDrag(PointerEventData& e) {
    if (isInteractable()) followPointer(e);
}

}  // namespace engine
