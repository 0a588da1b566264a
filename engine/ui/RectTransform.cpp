/*
 * Works out a rectangle's size and local position from its anchors, pivot and parent, on demand.
 * Getters call sync, which brings the parents up to date first and then recomputes only if
 * something changed; setters sync, change their fields and call changed. A version number tells
 * children that the parent's size or pivot is different. Other code may move the Transform
 * directly, so written_ remembers the position last stored there and a mismatch is taken over as a
 * new anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <atomic>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CameraLens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

FD_COMPONENT(RectTransform);

// One counter serves all rectangles, so a number issued to one is not issued to another and a
// remembered parent version cannot match a different parent's by chance.
uint64_t RectTransform::nextVersion() {
    static std::atomic<uint64_t> counter{1};
    return ++counter;
}

// Adds the component when it is missing, so calling this can change the object.
RectTransform& RectTransform::of(GameObject& g) {
    if (auto* r = g.getComponent<RectTransform>()) return *r;
    return *g.addComponent<RectTransform>();
}

void RectTransform::Awake() { sync(); }

namespace {
// Attaching the same item twice has no effect.
template <class T> void attachTo(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
}  // namespace

void RectTransform::attach(Graphic& g) { attachTo(graphics_, &g); }
void RectTransform::attach(CanvasGroup& g) { attachTo(groups_, &g); }
void RectTransform::attach(RectMask& m) { attachTo(masks_, &m); }

bool RectTransform::hasMask() const {
    for (auto& m : masks_)
        if (m && m->enabled()) return true;
    return false;
}

// Searches all three lists, so one function serves every kind of component, and clears out dead
// references on the way.
void RectTransform::detach(const Component& c) {
    std::erase_if(graphics_, [&](const Ref<Graphic>& r) { return !r || r.get() == &c; });
    std::erase_if(groups_, [&](const Ref<CanvasGroup>& r) { return !r || r.get() == &c; });
    std::erase_if(masks_, [&](const Ref<RectMask>& r) { return !r || r.get() == &c; });
}

void RectTransform::visit(Fields& f) {
    if (f.mode() == Fields::Mode::Collect) sync();  // a copy takes the current placement
    f("anchorMin", anchorMin_);
    f("anchorMax", anchorMax_);
    f("pivot", pivot_);
    // Only a position that really changed counts as set. Otherwise loading a parentless rectangle
    // would overwrite the placement its transform already has.
    Vec2 before = anchoredPosition_;
    f("anchoredPosition", anchoredPosition_);
    if (f.mode() != Fields::Mode::Collect && anchoredPosition_ != before) positionSet_ = true;
    f("sizeDelta", sizeDelta_);
    if (f.mode() != Fields::Mode::Collect) valid_ = false;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->getComponent<RectTransform>() : nullptr;
}

// The point in the parent's local space that anchoredPosition is measured from. The parent's pivot
// is the origin there, so a 200x100 parent with a centred pivot has pmin (-100, -50), and anchors
// at (0, 1) give (-100, 50), its upper-left corner. When the anchors are apart, this rectangle's
// pivot picks the point between them.
Vec2 RectTransform::anchorReference(const RectTransform* parent) const {
    if (!parent) return {0, 0};
    Vec2 psize = parent->size_;
    Vec2 pmin = -parent->pivot_ * psize;
    Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pmin + psize * a;
}

void RectTransform::sync() const {
    if (!gameObject()) return;
    RectTransform* parent = parentRect();
    // Parents go first because the child reads their size_ and version_ directly.
    if (parent) parent->sync();
    syncWithParent(parent);
}

// Expects the parent to be synced already.
void RectTransform::syncWithParent(const RectTransform* parent) const {
    GameObject* g = gameObject();
    if (!g) return;
    // A canvas that drives its rectangle sets the placement itself, so the anchor rules below are
    // skipped.
    if (Canvas* c = driver_.get(); c && c->drivesItsRectangle()) {
        c->driveRoot(const_cast<RectTransform&>(*this));
        return;
    }
    Transform& t = g->transform();
    Vec3 local = t.localPosition();
    uint64_t pv = parent ? parent->version_ : 0;
    const GameObject* p = g->parent();
    // An exact comparison works because written_ holds the very value last stored in the
    // transform.
    bool moved = Vec2(local) != written_;
    if (valid_ && !moved && p == writtenParent_ && pv == parentVersion_) return;
    // Only while valid_: after a setter the fields win over the transform. With the reference at
    // (-100, 50), a transform moved to (-60, 30) gives an anchored position of (40, -20).
    if (valid_ && moved && parent) anchoredPosition_ = Vec2(local) - anchorReference(parent);  // someone else moved it

    if (!parent) {
        // A rectangle at the top of a UI tree (a world-space canvas) is placed by its transform.
        if (positionSet_) t.setLocalPosition({anchoredPosition_.x, anchoredPosition_.y, local.z});
        else anchoredPosition_ = Vec2(local);
        positionSet_ = false;
        if (sizeDelta_ != size_) {
            size_ = sizeDelta_;
            version_ = nextVersion();
        }
        written_ = anchoredPosition_;
        writtenParent_ = p;
        parentVersion_ = 0;
        valid_ = true;
        return;
    }
    Vec2 psize = parent->size_;
    // sizeDelta is added to the span between the anchors: a parent 200 wide, anchors 0 and 1 and a
    // delta of -20 give 180.
    Vec2 size = psize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // Only a new size raises the version here. Children are placed relative to this rectangle's
    // pivot, so moving it leaves their local positions right.
    if (size != size_) {
        size_ = size;
        version_ = nextVersion();
    }
    positionSet_ = false;
    Vec2 xy = anchorReference(parent) + anchoredPosition_;
    t.setLocalPosition({xy.x, xy.y, local.z});
    written_ = xy;
    writtenParent_ = p;
    parentVersion_ = pv;
    valid_ = true;
}

// Pass true when children must be placed again although the size is the same, as for a new pivot,
// which shifts their anchor reference. A size change raises the version in sync.
void RectTransform::changed(bool movesChildren) {
    valid_ = false;
    if (movesChildren) version_ = nextVersion();
    sync();
}

Vec2 RectTransform::anchoredPosition() const {
    sync();
    return anchoredPosition_;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_); }

// Like the other setters, syncs before the change so that a move made directly on the transform is
// taken over first. Once changed clears valid_, that move would be overwritten.
void RectTransform::setAnchorMin(Vec2 v) { sync(); anchorMin_ = v; changed(false); }
void RectTransform::setAnchorMax(Vec2 v) { sync(); anchorMax_ = v; changed(false); }
void RectTransform::setAnchors(Vec2 mn, Vec2 mx) { sync(); anchorMin_ = mn; anchorMax_ = mx; changed(false); }
void RectTransform::setPivot(Vec2 v) { sync(); pivot_ = v; changed(true); }
void RectTransform::setAnchoredPosition(Vec2 v) { sync(); anchoredPosition_ = v; positionSet_ = true; changed(false); }
void RectTransform::setSizeDelta(Vec2 v) { sync(); sizeDelta_ = v; changed(false); }

void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 omax = offsetMax();
    sizeDelta_ = omax - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
    positionSet_ = true;
    changed(false);
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 omin = offsetMin();
    sizeDelta_ = v - omin;
    anchoredPosition_ = omin + sizeDelta_ * pivot_;
    positionSet_ = true;
    changed(false);
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    sync();
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = parentRect();
    float span = parent ? parent->size_[i] * (anchorMax_[i] - anchorMin_[i]) : 0.0f;
    sizeDelta_[i] = size - span;
    changed(false);
}

void RectTransform::stretchToParent() {
    sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    positionSet_ = true;
    changed(false);
}

// In local space with the pivot at the origin: 100x40 with a centred pivot starts at (-50, -20).
Rect RectTransform::rect() const {
    sync();
    Vec2 mn = -pivot_ * size_;
    return {mn.x, mn.y, size_.x, size_.y};
}

Mat4 RectTransform::localToWorld() const {
    sync();
    return gameObject()->transform().localToWorld();
}

// Corners run lower left, upper left, upper right, lower right. rect() comes first because it
// syncs the transform whose matrix is read next.
std::array<Vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    Mat4 m = gameObject()->transform().localToWorld();
    auto w = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {w(r.xMin(), r.yMin()), w(r.xMin(), r.yMax()), w(r.xMax(), r.yMax()), w(r.xMax(), r.yMin())};
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->getComponentInParent<Canvas>(true) : nullptr; }

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

// Meets the rectangle's whole plane, so true does not mean the point lies inside; test that
// against rect(). Without a camera, screen pixels are taken as world x and y. On failure
// localPoint is left as it was.
bool RectTransform::screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const GameObject* camera, Vec2& localPoint) {
    rect.sync();
    const Transform& t = rect.gameObject()->transform();
    Ray ray;
    if (camera) {
        ray = CameraLens::of(*camera).screenPointToRay(screenPoint);
    } else {
        ray.origin = {screenPoint.x, screenPoint.y, -1e6f};
        ray.direction = {0, 0, 1};
    }
    Vec3 hit;
    Vec3 normal = t.rotation() * Vec3(0, 0, 1);
    Ray r = ray;
    if (!intersectPlane(r, t.position(), normal, hit)) {
        // Overlay rays start far behind the screen, so a plane facing away is still met.
        if (camera) return false;
        r.origin.z = 1e6f;
        r.direction.z = -1;
        if (!intersectPlane(r, t.position(), normal, hit)) return false;
    }
    localPoint = Vec2(t.inverseTransformPoint(hit));
    return true;
}

bool RectTransform::screenPointToLocal(Vec2 screenPoint, Vec2& localPoint) const {
    Canvas* c = rootCanvas();
    return screenPointToLocalPointInRectangle(*this, screenPoint, c ? c->eventCamera() : nullptr, localPoint);
}

// Without an event camera, world x and y already are screen pixels.
Vec2 RectTransform::worldToScreenPoint(const Vec3& world) const {
    Canvas* c = rootCanvas();
    const GameObject* cam = c ? c->eventCamera() : nullptr;
    if (!cam) return Vec2(world);
    return Vec2(CameraLens::of(*cam).worldToScreen(world));
}

// Goes through world space, so the two rectangles need not be related; space is synced separately
// because rect() only updates rect and its parents.
Vec2 RectTransform::centerInSpaceOf(const RectTransform& rect, const RectTransform& space) {
    Rect r = rect.rect();
    Vec3 world = rect.gameObject()->transform().transformPoint({r.center().x, r.center().y, 0});
    space.sync();
    return Vec2(space.gameObject()->transform().inverseTransformPoint(world));
}

}  // namespace engine
