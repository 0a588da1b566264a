#pragma once
// Walks the elements a canvas draws, in drawing order (parents before children, later siblings
// above earlier ones), with what the groups and rectangular masks above each element make of it.
// Nested canvases that override sorting are left out: they are batches of their own.
#include <vector>

#include "engine/ui/CameraLens.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UiNodeState {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

// Maps world points of one canvas batch to screen pixels.
struct UiProjector {
    const GameObject* camera = nullptr;  // none: overlay, world units are pixels
    CameraLens lens;
    explicit UiProjector(const Canvas& batch);
    Vec2 toScreen(const Vec3& world) const;
    // Screen bounding box of four world corners.
    Rect screenBounds(const Vec3* corners, int count) const;
};

class UiTree {
public:
    // The state an object starts with from the groups and masks above it.
    static UiNodeState stateAbove(const GameObject& g, const UiProjector& projector);
    // Applies the groups and mask on `g` (with its rectangle `rt` placed by `world`) to `state`.
    static void apply(const GameObject& g, const RectTransform* rt, const Mat4& world, UiNodeState& state, const UiProjector& projector);

    // Calls visit(GameObject&, const UiNodeState&, const RectTransform* rt, const Mat4& localToWorld)
    // for each active object of the batch, syncing rectangles on the way down.
    template <class F> static void walk(Canvas& batch, F&& visit);

private:
    template <class F>
    static void walkNode(GameObject& g, const RectTransform* rt, const Mat4& world, const Canvas& batch, UiNodeState state, const UiProjector& p, F& visit);
    static bool startsOtherBatch(const GameObject& g, const Canvas& batch);
};

}  // namespace engine

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <class F> void UiTree::walk(Canvas& batch, F&& visit) {
    GameObject& root = *batch.gameObject();
    if (!root.activeInHierarchy()) return;
    const RectTransform* rt = root.getComponent<RectTransform>();
    if (rt) rt->sync();
    UiProjector p(batch);
    walkNode(root, rt, root.transform().localToWorld(), batch, stateAbove(root, p), p, visit);
}

template <class F>
void UiTree::walkNode(GameObject& g, const RectTransform* rt, const Mat4& world, const Canvas& batch, UiNodeState state, const UiProjector& p, F& visit) {
    apply(g, rt, world, state, p);
    visit(g, state, rt, world);
    for (int i = 0; i < g.childCount(); ++i) {
        GameObject& c = *g.child(i);
        if (!c.activeInHierarchy() || startsOtherBatch(c, batch)) continue;
        const RectTransform* crt = c.getComponent<RectTransform>();
        if (crt) crt->syncWithParent(rt);
        walkNode(c, crt, world * c.transform().localMatrix(), batch, state, p, visit);
    }
}

}  // namespace engine
