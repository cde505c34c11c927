#include "platform/sdl/RealTimeClock.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/storage/Application.h"

namespace wl {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
}  // namespace

RealTimeClock::RealTimeClock() : RealTimeClock(SteadySeconds, SleepSeconds) {}

RealTimeClock::RealTimeClock(NowFn now, SleepFn sleep) : now_(std::move(now)), sleep_(std::move(sleep)), origin_(now_()) {}

double RealTimeClock::FramePeriod() {
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : DEFAULT_FRAME_RATE;
    return 1.0 / rate;
}

double RealTimeClock::NextFrameTime() {
    const double period = FramePeriod();
    double now = now_();
    const double before = now;
    if (nextStart_ >= 0 && now < nextStart_) {
        sleep_(nextStart_ - now);
        now = now_();
    }
    lastWait_ = now - before;
    // A frame that started late sets the schedule from itself rather than
    // rushing the following frames to make up the difference.
    nextStart_ = (nextStart_ >= 0 && now < nextStart_ + period) ? nextStart_ + period : now + period;
    return now - origin_;
}

}  // namespace wl
