#pragma once
// Game time, real time and frame counters of the running world.

namespace engine {

struct TimeState {
    double time = 0;                  // game time since start (scaled)
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;  // headless: advances by the fixed frame duration
    double sceneLoadTime = 0;         // game time when the active scene was loaded
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 0.3333333f;  // longest game step one frame may take
    long long frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

class Time {
public:
    // Inside a fixed step: the fixed step time. Asked by many components every frame, so it
    // reads the running world's state directly.
    static float deltaTime() {
        const TimeState& t = state();
        return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
    }
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double timeSinceLevelLoad();
    static long long frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // The running world's time (the world sets it while it exists).
    static void use(TimeState* state) { state_ = state; }

private:
    static TimeState& state() {
        if (!state_) noWorld();
        return *state_;
    }
    [[noreturn]] static void noWorld();
    static inline TimeState* state_ = nullptr;
};

}  // namespace engine
