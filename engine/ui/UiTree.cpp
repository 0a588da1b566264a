/*
 * Works out the alpha, input flags and clip rectangle that canvas groups and masks give an
 * element. The state is passed from parent to child: stateAbove gathers it from the ancestors of a
 * starting object, and apply adds what one object contributes. Masks are clipped in screen pixels,
 * through the batch's projector.
 */
#include "engine/ui/UiTree.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiProjector::UiProjector(const Canvas& batch) : camera(batch.eventCamera()) {
    if (camera) lens = CameraLens::of(*camera);
}

Vec2 UiProjector::toScreen(const Vec3& world) const { return camera ? Vec2(lens.worldToScreen(world)) : Vec2(world); }

Rect UiProjector::screenBounds(const Vec3* corners, int count) const {
    Vec2 mn(1e30f), mx(-1e30f);
    for (int i = 0; i < count; ++i) {
        Vec2 s = toScreen(corners[i]);
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return Rect::fromMinMax(mn, mx);
}

// The batch's own canvas is exempt, since the walk may start at a canvas that itself overrides
// sorting.
bool UiTree::startsOtherBatch(const GameObject& g, const Canvas& batch) {
    Canvas* c = g.getComponent<Canvas>();
    return c && c != &batch && c->enabled() && c->overrideSorting;
}

void UiTree::apply(const GameObject& g, const RectTransform* rt, const Mat4& world, UiNodeState& s, const UiProjector& p) {
    if (!rt) return;  // groups and masks always come with a rectangle
    for (auto& ref : rt->groups()) {
        CanvasGroup* cg = ref.get();
        if (!cg || !cg->enabled()) continue;
        // Such a group replaces the inherited values: under a parent alpha of 0.5, a group of 0.8
        // gives 0.8 here but 0.4 in the other branch. The clip is untouched either way.
        if (cg->ignoreParentGroups) {
            s.alpha = cg->alpha;
            s.blocksRaycasts = cg->blocksRaycasts;
            s.interactable = cg->interactable;
        } else {
            s.alpha *= cg->alpha;
            s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
            s.interactable = s.interactable && cg->interactable;
        }
    }
    if (rt->hasMask()) {
        Rect r = rt->syncedRect();
        Vec3 corners[4] = {Vec3(world * Vec4(r.xMin(), r.yMin(), 0, 1)), Vec3(world * Vec4(r.xMin(), r.yMax(), 0, 1)),
                           Vec3(world * Vec4(r.xMax(), r.yMax(), 0, 1)), Vec3(world * Vec4(r.xMax(), r.yMin(), 0, 1))};
        Rect sr = p.screenBounds(corners, 4);
        // The clip has no meaning until clipped is set, so the first mask is taken whole and later
        // ones can only narrow it.
        s.clip = s.clipped ? s.clip.intersect(sr) : sr;
        s.clipped = true;
    }
}

// Begins at the parent; walkNode applies the object's own groups, which would otherwise count
// twice.
UiNodeState UiTree::stateAbove(const GameObject& g, const UiProjector& p) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = g.parent(); o; o = o->parent()) chain.push_back(o);
    UiNodeState s;
    // Top down, as the groups combine; an ignoring group resets what came before it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = (*it)->getComponent<RectTransform>();
        if (rt) rt->sync();
        apply(**it, rt, (*it)->transform().localToWorld(), s, p);
    }
    return s;
}

}  // namespace engine
