#pragma once
// The layout rectangle of a UI element. Its anchors are fractions of the parent's rectangle, its
// pivot a fraction of its own; anchoredPosition places the pivot relative to the anchors and
// sizeDelta is how much bigger the rectangle is than the span between the anchors.
//
// The object's Transform stays the single placement in the world: the rectangle writes the
// transform's local position whenever its layout changes, and adopts the transform's position when
// something else moved it (a tween, a reparent that kept the world position). Coordinates inside
// the rectangle are the transform's local space with the pivot at the origin.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // The rectangle on `g`, added when it has none.
    static RectTransform& of(GameObject& g);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;

    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Makes the rectangle `size` long along `axis`, whatever its anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent's rectangle: anchors 0..1, offsets 0.
    void stretchToParent();

    // The rectangle in local space (pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> worldCorners() const;
    Mat4 localToWorld() const;

    // The canvas that draws this element (the nearest one up the hierarchy) and its root canvas.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Brings the transform up to date with the rectangle and its parents.
    void sync() const;
    // The same for a walk down the tree that has already synced `parent` (this one's parent rectangle).
    void syncWithParent(const RectTransform* parent) const;
    // The rectangle as of the last sync, for such walks.
    Rect syncedRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

    // A screen point on the plane of `rect`, in its local space, seen through `camera` (none: an
    // overlay canvas, where world units are screen pixels). False when the point's ray misses the plane.
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const GameObject* camera, Vec2& localPoint);
    // The same through the camera of the rectangle's own canvas.
    bool screenPointToLocal(Vec2 screenPoint, Vec2& localPoint) const;
    // Screen pixels of a world point of this element, through its canvas's camera.
    Vec2 worldToScreenPoint(const Vec3& world) const;
    // The centre of `rect` expressed in the local space of `space`.
    static Vec2 centerInSpaceOf(const RectTransform& rect, const RectTransform& space);

    void Awake() override;
    void visit(Fields& f) override;

    // The graphics, groups and masks on this object, in the order they were created, so tree walks
    // find them without searching the object's components. They add and remove themselves.
    const std::vector<Ref<Graphic>>& graphics() const { return graphics_; }
    const std::vector<Ref<CanvasGroup>>& groups() const { return groups_; }
    bool hasMask() const;
    void attach(Graphic& g);
    void attach(CanvasGroup& g);
    void attach(RectMask& m);
    void detach(const Component& c);

private:
    friend class Canvas;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<Ref<CanvasGroup>> groups_;
    std::vector<Ref<RectMask>> masks_;
    RectTransform* parentRect() const;
    Vec2 anchorReference(const RectTransform* parent) const;
    void changed(bool movesChildren);
    static uint64_t nextVersion();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{0, 0};

    // Layout bookkeeping: what was written into the transform and from which parent state.
    mutable Vec2 size_{100, 100};
    mutable Vec2 written_{0, 0};
    mutable const GameObject* writtenParent_ = nullptr;
    mutable uint64_t parentVersion_ = 0;
    mutable uint64_t version_ = 1;  // changes when this rectangle's size or pivot changes
    mutable bool valid_ = false;
    mutable bool positionSet_ = false;
    Ref<Canvas> driver_;  // the canvas on this object, which may size and place it  // anchoredPosition was set and must reach the transform
};

}  // namespace engine
