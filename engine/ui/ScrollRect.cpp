/*
 * Scrolls by writing the content's anchored position, driven by pointer drags, by callers setting
 * a normalized position and by the per-frame LateUpdate. These routes move the content through
 * setContentPosition, which holds any switched-off axis still, and then call reportChange, which
 * raises the event once per new position. Limits are worked out in the view's local space. During
 * a drag LateUpdate measures the content's speed, and after the release it spends that speed as a
 * glide.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(ScrollRect);

void ScrollRect::visit(Fields& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f.enumeration("movementType", movementType, {"Unrestricted", "Clamped"});
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
}

void ScrollRect::Awake() { RectTransform::of(*gameObject()); }

// Forgets a drag cut short by disabling; otherwise LateUpdate would still treat the content as
// held once enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

RectTransform& ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return *v;
    return RectTransform::of(*gameObject());
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    Rect r = view().rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return viewBounds();
    auto corners = c->worldCorners();
    const Transform& vt = view().gameObject()->transform();
    // The box starts inside out, so the first corner sets both ends; taking all four corners also
    // covers a rotated content.
    Bounds b{Vec2(1e30f), Vec2(-1e30f)};
    for (auto& w : corners) {
        Vec2 p(vt.inverseTransformPoint(w));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// For a view of 0..100 and a content of -50..150, a delta of 60 gives 10..210 and an offset of
// -10; a delta of -60 gives -110..90 and an offset of 10.
Vec2 ScrollRect::clampOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds v = viewBounds();
    Bounds b = contentBounds();
    Vec2 pivot = content->pivot();
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
        float mn = b.min[i] + delta[i], mx = b.max[i] + delta[i];
        // A content shorter than the view counts as view-sized around its pivot.
        float excess = v.size()[i] - (mx - mn);
        // With pivot 1, a content 60 long padded by the excess of 40 rests at 40..100 in a view of
        // 0..100.
        if (excess > 0) {
            mn -= excess * pivot[i];
            mx += excess * (1 - pivot[i]);
        }
        float toMin = v.min[i] - mn, toMax = v.max[i] - mx;
        // The tolerance keeps rounding noise from causing a correction every frame.
        if (toMin < -0.001f) offset[i] = toMin;
        else if (toMax > 0.001f) offset[i] = toMax;
    }
    return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 out{0, 0};
    if (!content) return out;
    Bounds v = viewBounds(), b = contentBounds();
    for (int i = 0; i < 2; ++i) {
        float hidden = b.size()[i] - v.size()[i];
        // With nothing hidden there is no range to divide by, so the result is 1 or 0 by which
        // side the content starts on.
        if (hidden <= 0) out[i] = v.min[i] > b.min[i] ? 1.0f : 0.0f;
        else out[i] = (v.min[i] - b.min[i]) / hidden;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setAxis(0, p.x);
    setAxis(1, p.y);
}

void ScrollRect::setAxis(int axis, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    if (movementType == MovementType::Clamped) value = math::clamp01(value);
    Bounds v = viewBounds(), b = contentBounds();
    float hidden = b.size()[axis] - v.size()[axis];
    // The inverse of normalizedPosition: with 100 units hidden and a view starting at 0, a value
    // of 0.5 puts the content's start at -50.
    float wantMin = v.min[axis] - value * hidden;
    Vec2 pos = c->anchoredPosition();
    float moved = wantMin - b.min[axis];
    if (std::fabs(moved) < 0.001f) return;
    pos[axis] += moved;
    setContentPosition(pos);
    // A content shorter than the view has a negative hidden length, so the second clamp returns it
    // to its pivot's resting place.
    if (movementType == MovementType::Clamped) setContentPosition(c->anchoredPosition() + clampOffset({0, 0}));
    velocity_[axis] = 0;
    reportChange();
}

void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->setAnchoredPosition(p);
}

void ScrollRect::reportChange() {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    // The flag lets the first report through even when the position equals the initial zero.
    if (reported_ && now == reportedPosition_) return;
    reported_ = true;
    reportedPosition_ = now;
    onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // From the press, so the content stays under the finger across the drag threshold.
    if (!RectTransform::screenPointToLocalPointInRectangle(view(), e.pressPosition, e.pressEventCamera.get(), pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    velocity_ = {0, 0};
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 local;
    if (!RectTransform::screenPointToLocalPointInRectangle(view(), e.position, e.pressEventCamera.get(), local)) return;
    // Measured from the start of the drag, not added up per event, so a pointer 30 units past the
    // end must come back 30 before the content follows.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 cur = content->anchoredPosition();
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    pos += clampOffset(pos - cur);
    setContentPosition(pos);
    reportChange();
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = static_cast<float>(Time::unscaledDeltaTime());
    Vec2 pos = c->anchoredPosition();
    if (!dragging_) {
        Vec2 offset = clampOffset({0, 0});
        if (inertia && velocity_ != Vec2(0) && dt > 0) {
            // The power makes the decay independent of frame rate: at 0.135, a speed of 1000 falls
            // to 135 after one second.
            velocity_ *= std::pow(decelerationRate, dt);
            // Decay alone approaches zero without reaching it, so speeds under one unit per second
            // end the glide.
            if (glm::length(velocity_) < 1) velocity_ = {0, 0};
            Vec2 step = velocity_ * dt;
            Vec2 back = clampOffset(step);
            for (int i = 0; i < 2; ++i)
                if (back[i] != 0) velocity_[i] = 0;  // stopped by the end of the content
            setContentPosition(pos + step + back);
        } else if (offset != Vec2(0)) {
            setContentPosition(pos + offset);  // the content or view changed size
        }
    } else if (inertia && dt > 0) {
        Vec2 v = (pos - previousPosition_) / dt;
        // Smooths uneven pointer samples: a frame of 0.02 s counts for a fifth, one of 0.1 s or
        // longer replaces the old speed.
        velocity_ = glm::mix(velocity_, v, std::min(dt * 10, 1.0f));
    }
    // Recorded outside drags too, so a new drag's first speed covers one frame only.
    previousPosition_ = c->anchoredPosition();
    reportChange();
}

}  // namespace engine
