/*
 * Takes the time from source when one is set, otherwise from the system clock as fractional
 * seconds.
 */
#include "engine/base/WallClock.h"

#include <chrono>

namespace wl {

void WallClock::ResetStatics() { source = nullptr; }

double WallClock::Now() {
    if (source) return source();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace wl
