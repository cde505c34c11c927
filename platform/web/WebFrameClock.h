#pragma once
// The browser's clock: the page calls back once per display refresh (60 or
// 120 Hz), and a frame of the game is due only when one period of its target
// rate (Application::targetFrameRate, 60 when left at the default) has gone
// since the last one started, so a 30 fps game steps on every second or
// fourth refresh, evenly.
#include "engine/core/Time.h"

namespace wl {

class WebFrameClock : public Clock {
public:
    static constexpr int DEFAULT_FRAME_RATE = 60;
    // A refresh this close before the due time counts as on time: refreshes
    // jitter by a millisecond or two around their period.
    static constexpr double EARLY_SECONDS = 0.004;

    // `now` in seconds from any origin. True when a frame should run now.
    bool Due(double now);
    // The seconds since the first frame, as of the last Due that said yes.
    double NextFrameTime() override { return time_; }

    static double FramePeriod();

private:
    bool started_ = false;
    double origin_ = 0;
    double next_ = 0;
    double time_ = 0;
};

}  // namespace wl
