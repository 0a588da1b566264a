#pragma once
// Drains SDL's event queue once a frame: input to the world's InputState, focus and minimise to
// the app's pause and resume notifications, closing the window to quitting.
#include "engine/input/SdlInput.h"

union SDL_Event;

namespace engine {

class Window;
class World;

class EventPump {
public:
    // `window` gives the sizes for pointer coordinates; none for a run without a window.
    explicit EventPump(Window* window = nullptr);

    // Handles every pending event.
    void poll(World& world);
    // Handles one event (what poll does for each).
    void handle(const SDL_Event& event, World& world);
    // Waits up to `timeoutMs` for an event and handles it and any that follow (while minimised).
    void wait(World& world, int timeoutMs);

    // Minimised or in the background: nothing is shown, so frames need not be drawn.
    bool hidden() const { return minimized_ || background_; }
    bool paused() const { return paused_; }
    void updateSizes(World& world);

private:
    void updatePause(World& world);

    Window* window_;
    SdlInput input_;
    bool focused_ = true, minimized_ = false, background_ = false, paused_ = false;
};

}  // namespace engine
