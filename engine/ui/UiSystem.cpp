#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiSystem::addCanvas(Canvas& c) {
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Canvas*> UiSystem::drawingOrder() const {
    std::vector<Canvas*> out;
    drawingOrder(out);
    return out;
}

void UiSystem::drawingOrder(std::vector<Canvas*>& out) const {
    out.clear();
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting)) out.push_back(c);
    auto before = [](Canvas* a, Canvas* b) {
        bool oa = a->effectiveRenderMode() == Canvas::RenderMode::Overlay;
        bool ob = b->effectiveRenderMode() == Canvas::RenderMode::Overlay;
        if (oa != ob) return ob;
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    };
    // A stable insertion sort: a few canvases, and unlike std::stable_sort no buffer to allocate.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && before(out[k], out[k - 1]); --k) std::swap(out[k], out[k - 1]);
}

namespace {
// Parents before children, so each rectangle syncs against an up-to-date parent.
void syncTree(GameObject& g, const RectTransform* parent) {
    if (!g.activeInHierarchy()) return;
    const RectTransform* rt = g.getComponent<RectTransform>();
    if (rt) rt->syncWithParent(parent);
    for (int i = 0; i < g.childCount(); ++i) syncTree(*g.child(i), rt);
}
}  // namespace

void UiSystem::refresh() {
    // By index over the list itself (a copy would allocate twice a frame); syncing rectangles
    // enables and disables no canvas.
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
            GameObject* p = c->gameObject()->parent();
            RectTransform* above = p ? p->getComponent<RectTransform>() : nullptr;
            if (above) above->sync();
            syncTree(*c->gameObject(), above);
        }
}

}  // namespace engine
