#pragma once
// The headless backend: a fixed-step clock and an engine with the engine's
// systems installed, no window. Used by tests, benchmarks and --headless.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace wl {

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(double step = 1.0 / 60.0);
    ~HeadlessPlatform();

    Engine& engine() { return *engine_; }
    FixedStepClock& clock() { return clock_; }

private:
    FixedStepClock clock_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wl
