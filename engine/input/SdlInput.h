#pragma once
// Turns SDL input events into the world's InputState: the left mouse button and the first finger
// on a touch screen are the pointer; space, E, B, S; Escape and the Android back key are the back
// key; typed text goes to the focused input field (Backspace as '\b', Return as '\n').
//
// Positions become screen pixels with the origin at the bottom left: mouse coordinates (points)
// are scaled to the drawable's pixels; touch coordinates (0..1 of the window) likewise. When the
// game is shown in a part of the drawable only (a portrait column in a landscape window), the
// screen is that part: positions are measured from its lower-left corner. A press beside the
// column (in a dark bar) counts as one on the column's nearest edge, and the whole drag it starts
// moves by the same shift, so it steers as the same drag in the column would.
#include <cstdint>

#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

class SdlInput {
public:
    // Size of the window in points and of its drawable in pixels, and the part of the drawable the
    // game is shown in (origin and size in pixels; a zero size: all of it). Also sets
    // input.screenSize and the safe area to that part less the simulated insets (input.safeInsets).
    void setSizes(Vec2 windowPoints, Vec2 drawablePixels, InputState& input, Vec2 areaOrigin = {0, 0},
                  Vec2 areaSize = {0, 0});
    // Queues what the event means for the pointer, keys or text. Answers whether it was such an event.
    bool handle(const SDL_Event& event, InputState& input);
    // Window coordinates in points to screen pixels, origin bottom-left.
    Vec2 toScreen(float x, float y) const;
    bool pointerHeld() const { return mouseHeld_ || fingerHeld_; }
    // Lets go of a held pointer where it last was (the window lost focus mid-drag).
    void release(InputState& input);

private:
    void pointer(PointerEvent::Kind kind, Vec2 position, InputState& input);
    Vec2 windowPoints_{1080, 1920};
    Vec2 drawablePixels_{1080, 1920};
    Vec2 areaOrigin_{0, 0};
    Vec2 areaSize_{0, 0};  // zero: the whole drawable
    Vec2 dragShift_{0, 0};  // from a press beside the column onto its edge, for the whole drag
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    int64_t finger_ = 0;
    Vec2 last_{0, 0};
};

}  // namespace engine
