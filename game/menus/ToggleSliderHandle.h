#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// On the knob: takes drag events and ignores them, so a drag that starts on the knob stays with the
// switch's press and release.
class ToggleSliderHandle : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
public:
    void onBeginDrag(engine::PointerEventData&) override {}
    void onDrag(engine::PointerEventData&) override {}
    void onEndDrag(engine::PointerEventData&) override {}
};

}  // namespace game
