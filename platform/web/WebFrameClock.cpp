#include "platform/web/WebFrameClock.h"

#include <algorithm>

#include "engine/storage/Application.h"

namespace wl {

double WebFrameClock::FramePeriod() {
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : DEFAULT_FRAME_RATE;
    return 1.0 / rate;
}

bool WebFrameClock::Due(double now) {
    const double period = FramePeriod();
    if (!started_) {
        started_ = true;
        origin_ = now;
        next_ = now;
    }
    if (now < next_ - EARLY_SECONDS) return false;
    // A frame more than a period late (a hidden tab, a stall) starts a new
    // cadence rather than rushing the next frames to catch up.
    next_ = now - next_ > period ? now + period : next_ + period;
    time_ = std::max(time_, now - origin_);
    return true;
}

}  // namespace wl
