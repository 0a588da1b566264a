#pragma once
// The device screen as the UI sees it: size in pixels, the safe area and the pixel density.
// Values come from the world's input state (a headless run uses a 1080x1920 screen).
#include "engine/ui/Rect.h"

namespace engine {

class Screen {
public:
    static float width();
    static float height();
    static Vec2 size();
    // The part of the screen not covered by notches or rounded corners, in pixels, origin bottom-left.
    static Rect safeArea();
    static float dpi();
};

}  // namespace engine
