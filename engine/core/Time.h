#pragma once
// Frame timing, advanced by the frame loop once per step from the injected clock.
#include "engine/base/Statics.h"

namespace wl {

class Time {
public:
    static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;

    static inline float time = 0;              // scaled seconds since start
    static inline float deltaTime = 0;         // scaled, capped at MAX_DELTA_TIME (fixedDeltaTime inside fixed steps)
    static inline float smoothDeltaTime = 0;   // deltaTime smoothed over recent frames
    static inline float unscaledTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline long frameCount = 0;
    static inline bool inFixedTimeStep = false;

    WL_STATICS_RESET(Time);
};

// Where frame times come from: the real clock in a window, a fixed step headless.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds at the start of the next frame; called once per frame.
    virtual double NextFrameTime() = 0;
};

// Advances exactly `step` seconds per frame, so a headless run replays exactly.
class FixedStepClock : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextFrameTime() override { return now_ += step_; }
    void SetStep(double step) { step_ = step; }
    double step() const { return step_; }

private:
    double step_;
    double now_ = 0;
};

}  // namespace wl
