#pragma once
// A scroll view: dragging moves `content` (a child of `viewport`) inside the viewport. Clamped
// keeps the content covering the viewport (a content smaller than the viewport stays put);
// after a release the content glides on with inertia. Positions are normalized per axis:
// 0 shows the left/bottom end of the content, 1 the right/top end.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v) { setAxis(0, v); }
    void setVerticalNormalizedPosition(float v) { setAxis(1, v); }

    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void visit(Fields& f) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    RectTransform& view() const;
    Bounds viewBounds() const;
    Bounds contentBounds() const;
    // How far the content must move back after moving by `delta` to stay clamped.
    Vec2 clampOffset(Vec2 delta) const;
    void setAxis(int axis, float value);
    void setContentPosition(Vec2 p);
    void reportChange();

    Vec2 velocity_{0, 0};
    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 previousPosition_{0, 0};
    Vec2 reportedPosition_{0, 0};
    bool reported_ = false;
};

}  // namespace engine
