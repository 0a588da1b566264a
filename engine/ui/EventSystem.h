#pragma once
// Delivers the frame's pointer events to UI handlers, in the input phase of the frame (after the
// physics steps, before every-frame work, so handlers' one-frame flags are there for Update).
//
// A press hit-tests from the top of the drawing order down among pointer targets (graphics with
// raycastTarget, under canvases that take pointer events, whose groups block hits and whose masks
// contain the point). Handlers are components on the hit object or its parents:
//   down / up    the first object up from the hit with a down handler (else a click handler)
//   click        release over the same click handler that took the press, with no drag between
//   drag         begins once the pointer is more than dragThreshold reference pixels from the
//                press (times the canvas scale factor); drag events carry each move's delta
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/time/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class Graphic;

class EventSystem : public System {
public:
    // In reference pixels (1080x1920); scaled by the pressed canvas's scale factor.
    float dragThreshold = 10;

    static EventSystem& current();
    // The device back key went down this frame.
    static bool backPressedThisFrame();

    int order() const override { return 0; }
    void input() override;

    // The topmost pointer target at a screen point, or none.
    GameObject* raycast(Vec2 screenPoint);
    // Every pointer target at a screen point, topmost first.
    std::vector<GameObject*> raycastAll(Vec2 screenPoint);

    const PointerEventData& pointer() const { return data_; }
    bool pointerHeld() const { return held_; }
    // The last press landed on a UI target.
    bool isPointerOverGameObject() const { return static_cast<bool>(data_.pointerCurrentRaycast); }

    // The object that takes typed text (a focused input field); a press elsewhere deselects it.
    GameObject* selectedGameObject() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* g);

    // Drag threshold in screen pixels for a press on `g` (or on nothing).
    float dragThresholdPixels(const GameObject* g) const;

private:
    struct Target {
        Graphic* graphic;
        const GameObject* camera;
        Mat4 world;
        Rect rect;
        Rect screenBounds;
        bool clipped;
        Rect clip;
    };
    void collectTargets();
    void press(Vec2 p);
    void move(Vec2 p);
    void release(Vec2 p);

    std::vector<Target> targets_;  // bottom first, valid during one frame's delivery
    std::vector<Canvas*> order_;   // the canvases walked for them, kept with its capacity
    std::vector<GameObject*> hits_;  // raycast's answers, kept likewise
    void raycastInto(Vec2 screenPoint, std::vector<GameObject*>& out);
    PointerEventData data_;
    Vec2 lastPosition_{0, 0};
    float thresholdPixels_ = 10;
    bool held_ = false;
    Ref<GameObject> selected_;
};

}  // namespace engine
