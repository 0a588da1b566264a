#pragma once
// Frame timing of a windowed run: measures each frame's real duration and, where vsync does not
// already hold the loop to the target rate, sleeps out the rest of the frame.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // vsync: present() waits for the display; refreshRate: the display's rate (0 unknown).
    void configure(bool vsync, int refreshRate);
    // Starts a frame; answers the measured seconds since the previous frame started (the first
    // frame, and the first after resume(), answer one target period).
    float beginFrame(int targetFrameRate);
    // After present(): sleeps when the frame was shorter than the target period and vsync is not
    // pacing it. Answers the seconds slept.
    float endFrame(int targetFrameRate);
    // After a pause (minimised): the next frame does not count the time away.
    void resume() { started_ = false; }

    // Whether endFrame sleeps for this target rate.
    bool sleeps(int targetFrameRate) const;

private:
    static double period(int targetFrameRate);
    bool vsync_ = false;
    int refreshRate_ = 0;
    bool started_ = false;
    Clock::time_point frameStart_{};
};

}  // namespace engine
