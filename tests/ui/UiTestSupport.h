#pragma once
// Small builders for UI tests: an overlay canvas and elements placed by anchors.
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"

namespace uitest {

inline engine::Canvas* makeCanvas(TestWorld& t, const std::string& name = "Canvas") {
    auto* g = t.make(name);
    return g->addComponent<engine::Canvas>();
}

// An element under `parent` with the given anchors, pivot, position and size.
inline engine::RectTransform& element(TestWorld& t, engine::GameObject* parent, const std::string& name,
                                      engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pos,
                                      engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto* g = t.make(name, parent);
    auto& rt = engine::RectTransform::of(*g);
    rt.setAnchors(anchorMin, anchorMax);
    rt.setPivot(pivot);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return rt;
}

// An image that takes pointer hits, filling a rectangle given by its lower-left corner in the
// parent (anchors at the parent's lower-left corner, pivot at its own).
inline engine::Image* box(TestWorld& t, engine::GameObject* parent, const std::string& name, engine::Vec2 lowerLeft, engine::Vec2 size) {
    auto& rt = element(t, parent, name, {0, 0}, {0, 0}, lowerLeft, size, {0, 0});
    return rt.gameObject()->addComponent<engine::Image>();
}

inline void setScreen(TestWorld& t, engine::Vec2 size) {
    t.world.input.screenSize = size;
    t.world.input.safeArea = {0, 0, size.x, size.y};
}

}  // namespace uitest

namespace uitest {

// Records every pointer event it receives, in order, as "down", "up", "click", "begin", "drag", "end".
struct Recorder : engine::Component, engine::IPointerDownHandler, engine::IPointerUpHandler, engine::IPointerClickHandler,
                  engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    std::vector<std::string> events;
    std::vector<engine::Vec2> dragDeltas;
    void onPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
    void onPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
    void onPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
    void onBeginDrag(engine::PointerEventData&) override { events.push_back("begin"); }
    void onDrag(engine::PointerEventData& e) override {
        events.push_back("drag");
        dragDeltas.push_back(e.delta);
    }
    void onEndDrag(engine::PointerEventData&) override { events.push_back("end"); }
};

// Queues pointer events for the next frame.
struct Finger {
    TestWorld& t;
    void down(engine::Vec2 p) { t.world.input.queuePointer(engine::PointerEvent::Kind::Down, p); }
    void move(engine::Vec2 p) { t.world.input.queuePointer(engine::PointerEvent::Kind::Move, p); }
    void up(engine::Vec2 p) { t.world.input.queuePointer(engine::PointerEvent::Kind::Up, p); }
    void tap(engine::Vec2 p) { down(p); t.frames(1); up(p); t.frames(1); }
};

}  // namespace uitest
