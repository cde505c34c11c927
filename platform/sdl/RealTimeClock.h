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
    // of rushing the following frames to catch up. The time source may jump
    // (a time-faking library, a misbehaving driver): the wait is never longer
    // than one period, a jump backwards starts a new cadence from the latest
    // reading, and the returned time never runs backwards (the frame of the
    // jump lasts no time).
    double NextFrameTime() override;

    // Seconds between frame starts at the current target.
    static double FramePeriod();
    // Seconds the last NextFrameTime waited, so frame costs can leave the pacing out.
    double lastWait() const { return lastWait_; }

private:
    NowFn now_;
    SleepFn sleep_;
    double lastReading_;
    double elapsed_ = 0;
    double nextStart_ = 0;
    bool scheduled_ = false;  // readings may be negative, so no sentinel time
    double lastWait_ = 0;
};

}  // namespace wl
