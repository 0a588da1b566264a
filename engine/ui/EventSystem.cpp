/*
 * Turns the frame's pointer events into press, drag, click and selection calls on UI components.
 * Each press and release casts a ray through a freshly collected list of targets, then climbs from
 * the topmost hit to the nearest object that handles the call. One gesture is tracked at a time:
 * data_ carries its state from press through move to release and is handed to the pointer and drag
 * handlers. The click count and time outlive a gesture so that repeated clicks can be counted.
 */
#include "engine/ui/EventSystem.h"

#include <array>

#include "engine/ui/CameraLens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// Calls f(handler, component) for the components of `g` implementing I that are active and
// enabled, in component order.
template <class I, class F> void forEachHandlerOn(GameObject& g, F&& f) {
    // Handlers on an inactive object are skipped as a whole, so a search upwards passes over it.
    if (!g.activeInHierarchy()) return;
    for (auto& c : g.components())
        if (!c->destroyPending() && c->enabled())
            if (I* h = dynamic_cast<I*>(c.get())) f(*h, *c);
}

template <class I> bool handles(GameObject& g) {
    bool any = false;
    forEachHandlerOn<I>(g, [&](I&, Component&) { any = true; });
    return any;
}

// The first object from `start` up that handles I.
template <class I> GameObject* findHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parent())
        if (handles<I>(*g)) return g;
    return nullptr;
}

// Delivers to every handler of I on `target`; answers whether there was one. The handlers are
// those of the moment of the call (an object rarely has more than a few, kept without allocating).
template <class I, class F> bool execute(GameObject* target, F&& call) {
    if (!target) return false;
    Ref<GameObject> keep(target);
    struct Handler {
        I* handler = nullptr;
        Ref<Component> alive;
    };
    constexpr size_t kInline = 8;
    std::array<Handler, kInline> first;
    std::vector<Handler> more;
    size_t count = 0;
    // Collects the handlers before calling any, because a handler may add or remove components and
    // upset a loop over the live list.
    forEachHandlerOn<I>(*target, [&](I& h, Component& c) {
        if (count < kInline) first[count] = {&h, Ref<Component>(&c)};
        else more.push_back({&h, Ref<Component>(&c)});
        ++count;
    });
    for (size_t i = 0; i < count; ++i) {
        const Handler& h = i < kInline ? first[i] : more[i - kInline];
        Component* c = h.alive.get();
        if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler switched it off
        call(*h.handler);
    }
    // Counts the handlers found at the start, so the answer is true even if every later one was
    // switched off before its turn.
    return count > 0;
}

// Delivers to the first object from `start` up that handles I; answers that object.
template <class I, class F> GameObject* executeHierarchy(GameObject* start, F&& call) {
    // Only the nearest handling object gets the call; its ancestors do not hear of it.
    GameObject* g = findHandler<I>(start);
    if (g) execute<I>(g, call);
    return g;
}

}  // namespace

EventSystem& EventSystem::current() { return World::current().system<EventSystem>(); }

bool EventSystem::backPressedThisFrame() { return World::current().input.keyDown(Key::Escape); }

void EventSystem::setSelectedGameObject(GameObject* g) {
    GameObject* old = selected_.get();
    if (old == g) return;
    // Set before the old object is told, so a deselect handler that asks for the selection already
    // sees the new one.
    selected_ = g;
    if (old) execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.onDeselect(); });
}

float EventSystem::dragThresholdPixels(const GameObject* g) const {
    if (g)
        if (auto* rt = g->getComponentInParent<RectTransform>(true))
            if (Canvas* c = rt->rootCanvas()) return dragThreshold * c->scaleFactor();
    // With no canvas to ask, the threshold scales by screen width alone: a 2160 pixel wide screen
    // doubles it.
    return dragThreshold * Canvas::referenceScale(Screen::size(), {1080, 1920}, 0);
}

// Fills targets_ in drawing order, back to front. The entries hold raw graphic pointers, so the
// list is rebuilt for each raycast and emptied after it.
void EventSystem::collectTargets() {
    targets_.clear();
    auto* ui = World::current().findSystem<UiSystem>();
    if (!ui) return;
    ui->drawingOrder(order_);
    for (Canvas* batch : order_) {
        // The root's switch decides for the whole tree; the flag on a nested canvas is not read.
        if (!batch->rootCanvas()->receivesPointerEvents) continue;
        const GameObject* camera = batch->eventCamera();
        // Without a camera there is no way to map a screen point onto a world canvas.
        if (batch->effectiveRenderMode() == Canvas::RenderMode::World && !camera) continue;
        UiProjector projector(*batch);
        UiTree::walk(*batch, [&](GameObject& g, const UiNodeState& s, const RectTransform* rt, const Mat4& world) {
            if (!s.blocksRaycasts || !rt) return;
            for (auto& ref : rt->graphics()) {
                Graphic* gr = ref.get();
                if (!gr || gr->destroyPending() || !gr->enabled() || !gr->raycastTarget) continue;
                Rect r = rt->syncedRect();
                Vec3 corners[4] = {Vec3(world * Vec4(r.xMin(), r.yMin(), 0, 1)), Vec3(world * Vec4(r.xMin(), r.yMax(), 0, 1)),
                                   Vec3(world * Vec4(r.xMax(), r.yMax(), 0, 1)), Vec3(world * Vec4(r.xMax(), r.yMin(), 0, 1))};
                targets_.push_back({gr, camera, world, r, projector.screenBounds(corners, 4), s.clipped, s.clip});
            }
        });
    }
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 p) {
    std::vector<GameObject*> out;
    raycastInto(p, out);
    return out;
}

void EventSystem::raycastInto(Vec2 p, std::vector<GameObject*>& out) {
    collectTargets();
    out.clear();
    // Backwards through the drawing order, so what is drawn last, on top, is hit first.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->clipped && !it->clip.contains(p)) continue;
        // The screen box is exact for flat overlay elements and a cheap first test for the rest.
        Rect box = it->screenBounds;
        // Half a pixel of slack on each side keeps rounding in the bounds from rejecting a point
        // on the edge.
        if (!Rect(box.x - 0.5f, box.y - 0.5f, box.width + 1, box.height + 1).contains(p)) continue;
        Ray ray;
        if (it->camera) {
            ray = CameraLens::of(*it->camera).screenPointToRay(p);
        } else {
            // Overlay canvases use pixels as world units, so the ray starts at the pointer and
            // runs straight along z.
            ray.origin = {p.x, p.y, -1e6f};
            ray.direction = {0, 0, 1};
        }
        // Testing in the element's own space lets rotated and scaled elements use their plain
        // rectangle. The direction takes w = 0 so that translation does not affect it.
        Mat4 inv = glm::inverse(it->world);
        Vec3 o(inv * Vec4(ray.origin, 1)), d(inv * Vec4(ray.direction, 0));
        // The element is seen edge-on and has no single meeting point.
        if (std::fabs(d.z) < 1e-12f) continue;
        // The element lies at local z = 0: with o.z = -10 and d.z = 2 the ray meets it at 5.
        float along = -o.z / d.z;
        if (it->camera && along < 0) continue;  // behind the camera
        Vec2 local = Vec2(o) + Vec2(d) * along;  // where the ray meets the element's plane
        if (it->rect.contains(local) && it->graphic->raycastLocationValid(local)) out.push_back(it->graphic->gameObject());
    }
    targets_.clear();
}

GameObject* EventSystem::raycast(Vec2 p) {
    // hits_ is shared scratch space that the next raycast overwrites; its front is the topmost
    // hit.
    raycastInto(p, hits_);
    return hits_.empty() ? nullptr : hits_.front();
}

void EventSystem::input() {
    const auto& events = World::current().input.pointerEvents();
    for (const PointerEvent& e : events) {
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                if (held_) release(e.position);  // a lost release: end the old gesture first
                press(e.position);
                break;
            case PointerEvent::Kind::Move:
                move(e.position);
                break;
            case PointerEvent::Kind::Up:
                // A release somewhere new is first treated as a move, so a quick flick can still
                // pass the drag threshold and deliver its last delta.
                if (e.position != lastPosition_) move(e.position);
                release(e.position);
                break;
        }
    }
}

void EventSystem::press(Vec2 p) {
    GameObject* hit = raycast(p);
    // Carried across the reset; release needs them to recognise a repeated click.
    int clicks = data_.clickCount;
    double clickTime = data_.clickTime;
    data_ = PointerEventData{};
    data_.clickCount = clicks;
    data_.clickTime = clickTime;
    data_.position = p;
    data_.pressPosition = p;
    data_.pointerCurrentRaycast = hit;
    data_.rawPointerPress = hit;
    data_.eligibleForClick = true;
    lastPosition_ = p;
    held_ = true;
    // Fixed at press time, so the threshold stays the same for the whole gesture.
    thresholdPixels_ = dragThresholdPixels(hit);
    if (hit)
        if (auto* rt = hit->getComponent<RectTransform>())
            if (Canvas* c = rt->rootCanvas()) data_.pressEventCamera = c->eventCamera();

    // A press away from the selected object takes the selection from it.
    if (GameObject* sel = selected_.get(); sel && !(hit && (hit == sel || hit->isChildOf(sel)))) setSelectedGameObject(nullptr);

    GameObject* pressed = executeHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.onPointerDown(data_); });
    // An object that handles only clicks still becomes the pressed one, otherwise release would
    // have nothing to compare its target with.
    if (!pressed) pressed = findHandler<IPointerClickHandler>(hit);
    data_.pointerPress = pressed;
    // Searched separately from the press, so a button can take the press while a list above it
    // takes the drag.
    data_.pointerDrag = findHandler<IDragHandler>(hit);
}

void EventSystem::move(Vec2 p) {
    data_.delta = p - lastPosition_;
    data_.position = p;
    // Updated even when nothing is held, so the next delta starts from the latest position.
    lastPosition_ = p;
    if (!held_) return;
    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging && glm::length(p - data_.pressPosition) > thresholdPixels_) {
        data_.dragging = true;
        // Not restored if the pointer comes back, so a gesture that became a drag never ends as a
        // click.
        data_.eligibleForClick = false;
        execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.onBeginDrag(data_); });
        // The press handler loses the gesture to a different drag handler (a button in a list).
        if (GameObject* pressed = data_.pointerPress.get(); pressed && pressed != drag) {
            execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data_); });
            data_.pointerPress = nullptr;
        }
    }
    // Read again because the begin handler may have ended the object's life. The move that starts
    // a drag also delivers its first onDrag.
    if (data_.dragging)
        if (GameObject* d = data_.pointerDrag.get()) execute<IDragHandler>(d, [&](IDragHandler& h) { h.onDrag(data_); });
}

void EventSystem::release(Vec2 p) {
    data_.position = p;
    data_.delta = {0, 0};
    GameObject* hit = raycast(p);
    data_.pointerCurrentRaycast = hit;
    GameObject* pressed = data_.pointerPress.get();
    if (pressed) execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data_); });
    GameObject* clickTarget = findHandler<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the same object as the press; sliding from one
    // button to another clicks neither.
    if (pressed && pressed == clickTarget && data_.eligibleForClick) {
        double now = World::current().time.realtimeSinceStartup;
        // Clicks at 10.0, 10.2 and 10.6 seconds count 1, 2 and 1, as the last gap exceeds 0.3. The
        // time is compared without regard to which object was clicked.
        data_.clickCount = now - data_.clickTime < 0.3 ? data_.clickCount + 1 : 1;
        data_.clickTime = now;
        execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.onPointerClick(data_); });
    }
    if (data_.dragging)
        if (GameObject* d = data_.pointerDrag.get()) execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.onEndDrag(data_); });
    // Cleared only after the up, click and end-drag handlers have run, since they receive data_
    // and may read the gesture from it.
    held_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

}  // namespace engine
