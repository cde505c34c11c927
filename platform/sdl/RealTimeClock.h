#pragma once
// The window's clock: frame times from the real clock, paced so frames start
// no faster than Application::targetFrameRate (60 when the game leaves it at
// the platform default).
#include <functional>

#include "engine/core/Time.h"

namespace wl {

class RealTimeClock : public Clock {
public:
    static constexpr int DEFAULT_FRAME_RATE = 60;

    // Seconds from an arbitrary origin, and a way to wait; the defaults read
    // the steady clock and sleep the thread. Tests pass their own.
    using NowFn = std::function<double()>;
    using SleepFn = std::function<void(double seconds)>;

    RealTimeClock();
    RealTimeClock(NowFn now, SleepFn sleep);

    // Waits until one frame period after the previous frame started, then
    // returns the seconds since the clock was made. A frame more than a
    // period late (a stall, a minimised window) starts a new cadence instead
    // of rushing the following frames to catch up.
    double NextFrameTime() override;

    // Seconds between frame starts at the current target.
    static double FramePeriod();
    // Seconds the last NextFrameTime waited, so frame costs can leave the pacing out.
    double lastWait() const { return lastWait_; }

private:
    NowFn now_;
    SleepFn sleep_;
    double origin_;
    double nextStart_ = -1;
    double lastWait_ = 0;
};

}  // namespace wl
