#pragma once
// The calendar clock: seconds since 1970 as the system tells them. Unlike
// frame time it can jump either way by any amount (a suspended laptop, a
// changed clock or time zone), so only countdowns that must go on while the
// game is closed read it, and they must bear its jumps. Tests set `source`
// to make it jump.
#include <functional>

#include "engine/base/Statics.h"

namespace wl {

class WallClock {
public:
    // Empty: the system clock.
    static inline std::function<double()> source;

    static double Now();

    WL_STATICS_RESET(WallClock);
};

}  // namespace wl
