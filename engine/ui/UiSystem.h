#pragma once
// Keeps the list of enabled canvases and brings every layout rectangle under them up to date
// twice a frame: before pointer events are delivered and before drawing.
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace engine {

class Canvas;

class UiSystem : public System {
public:
    int order() const override { return -100; }
    void input() override { refresh(); }
    void lateUpdate() override { refresh(); }

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    // Enabled canvases in the order they were enabled.
    std::vector<Canvas*> canvases() const;
    // Canvases that start a drawing batch (roots and nested ones that override sorting), bottom
    // first: camera and world canvases, then overlays; within each by sortingOrder, then by the
    // order they were enabled.
    std::vector<Canvas*> drawingOrder() const;
    // The same into `out` (emptied first), for callers that keep a list from frame to frame.
    void drawingOrder(std::vector<Canvas*>& out) const;

    // Syncs every rectangle under the enabled canvases.
    void refresh();

private:
    std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
