/*
 * Passes every call on to the TimeState of the current World, so a World must be running. During a
 * fixed step deltaTime() and time() answer with the fixed clock, which lets shared code run in
 * FixedUpdate and Update alike.
 */
#include "engine/time/Time.h"

#include "engine/time/World.h"

namespace engine {
static TimeState& ts() { return World::current().time; }
float Time::deltaTime() {
    const TimeState& t = ts();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return ts().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return ts().fixedDeltaTime; }
double Time::time() { return ts().inFixedStep ? ts().fixedTime : ts().time; }
double Time::unscaledTime() { return ts().unscaledTime; }
double Time::realtimeSinceStartup() { return ts().realtimeSinceStartup; }
double Time::timeSinceLevelLoad() { return ts().time - ts().sceneLoadTime; }
long long Time::frameCount() { return ts().frameCount; }
float Time::timeScale() { return ts().timeScale; }
// Negative scales become 0, which freezes game time; it cannot run backwards.
void Time::setTimeScale(float s) { ts().timeScale = s < 0 ? 0 : s; }
int Time::targetFrameRate() { return ts().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { ts().targetFrameRate = fps; }
}  // namespace engine
