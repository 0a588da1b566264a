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
    for (Canvas* c : canvases())
        if (c->isRootCanvas() || c->overrideSorting) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        bool oa = a->effectiveRenderMode() == Canvas::RenderMode::Overlay;
        bool ob = b->effectiveRenderMode() == Canvas::RenderMode::Overlay;
        if (oa != ob) return ob;
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
    return out;
}

namespace {
void syncTree(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    if (auto* rt = g.getComponent<RectTransform>()) rt->sync();
    for (int i = 0; i < g.childCount(); ++i) syncTree(*g.child(i));
}
}  // namespace

void UiSystem::refresh() {
    for (Canvas* c : canvases())
        if (c->isRootCanvas()) syncTree(*c->gameObject());
}

}  // namespace engine
