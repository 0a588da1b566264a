#pragma once
// One pointer gesture as the event system hands it to handlers. Positions and deltas are screen
// pixels, origin bottom-left; delta is the movement of the event being delivered.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    Ref<GameObject> pointerCurrentRaycast;  // what the pointer is over now
    Ref<GameObject> pointerPress;           // the object that took the press (down handler, else click handler)
    Ref<GameObject> rawPointerPress;        // what the press hit
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    Ref<GameObject> pressEventCamera;       // camera of the pressed canvas (none for overlays)
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;  // real time of the last click
};

}  // namespace engine
