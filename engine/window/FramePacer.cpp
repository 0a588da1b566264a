#include "engine/window/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::configure(bool vsync, int refreshRate) {
    vsync_ = vsync;
    refreshRate_ = refreshRate;
}

double FramePacer::period(int targetFrameRate) {
    // A target of 0 or less means "as fast as the display allows"; 60 stands in for it.
    return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
}

bool FramePacer::sleeps(int targetFrameRate) const {
    if (!vsync_) return true;
    // A display much faster than the target (120, 144 Hz) would run the game too fast.
    if (refreshRate_ <= 0) return false;
    return refreshRate_ > (targetFrameRate > 0 ? targetFrameRate : 60) * 1.1;
}

float FramePacer::beginFrame(int targetFrameRate) {
    Clock::time_point now = Clock::now();
    float dt = static_cast<float>(period(targetFrameRate));
    if (started_) dt = std::chrono::duration<float>(now - frameStart_).count();
    started_ = true;
    frameStart_ = now;
    return dt;
}

float FramePacer::endFrame(int targetFrameRate) {
    if (!sleeps(targetFrameRate)) return 0;
    auto until = frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period(targetFrameRate)));
    Clock::time_point now = Clock::now();
    if (now >= until) return 0;
    std::this_thread::sleep_until(until);
    return std::chrono::duration<float>(Clock::now() - now).count();
}

}  // namespace engine
