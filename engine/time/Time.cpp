/*
 * Answers questions about time from the TimeState that the running world hands to Time::use, and
 * aborts the process when there is none.
 */
#include "engine/time/Time.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
void Time::noWorld() {
    std::fprintf(stderr, "fatal: no World is running\n");
    std::abort();
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
double Time::time() { return state().inFixedStep ? state().fixedTime : state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
double Time::realtimeSinceStartup() { return state().realtimeSinceStartup; }
// Reads the frame's game time even inside a fixed step, where time() gives the fixed time instead.
double Time::timeSinceLevelLoad() { return state().time - state().sceneLoadTime; }
long long Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
// A negative scale becomes 0, so game time can stand still but not run backwards.
void Time::setTimeScale(float s) { state().timeScale = s < 0 ? 0 : s; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
}  // namespace engine
