#include "platform/sdl/RealTimeClock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/storage/Application.h"

namespace wl {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// One sleep, not resumed when a signal interrupts it, so a quit signal ends
// the frame loop at once.
void SleepSeconds(double s) {
    if (!(s > 0)) return;
    timespec t{};
    t.tv_sec = static_cast<time_t>(s);
    t.tv_nsec = static_cast<long>((s - std::floor(s)) * 1e9);
    nanosleep(&t, nullptr);
}
}  // namespace

RealTimeClock::RealTimeClock() : RealTimeClock(SteadySeconds, SleepSeconds) {}

RealTimeClock::RealTimeClock(NowFn now, SleepFn sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)), lastReading_(now_()) {}

double RealTimeClock::FramePeriod() {
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : DEFAULT_FRAME_RATE;
    return 1.0 / rate;
}

double RealTimeClock::NextFrameTime() {
    const double period = FramePeriod();
    double now = now_();
    const double before = now;
    // The next start is never more than a period ahead of a steady source
    // (give or take rounding); further means the source went backwards: the
    // old schedule is void, and this frame starts now.
    if (scheduled_ && nextStart_ - now > 2 * period) nextStart_ = now;
    if (scheduled_ && now < nextStart_) {
        sleep_(std::min(nextStart_ - now, period));
        now = now_();
    }
    lastWait_ = std::max(0.0, now - before);
    // A frame that started late sets the schedule from itself rather than
    // rushing the following frames to make up the difference; so does one
    // whose source stepped back during the wait.
    nextStart_ = (scheduled_ && now < nextStart_ + period && now >= nextStart_ - period) ? nextStart_ + period
                                                                                         : now + period;
    scheduled_ = true;
    elapsed_ += std::max(0.0, now - lastReading_);
    lastReading_ = now;
    return elapsed_;
}

}  // namespace wl
