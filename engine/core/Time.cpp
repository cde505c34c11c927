/*
 * Puts the shared frame timing back to its starting values, with timeScale at 1 rather than 0.
 */
#include "engine/core/Time.h"

namespace wl {

void Time::ResetStatics() {
    time = deltaTime = smoothDeltaTime = 0;
    unscaledTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    fixedTime = 0;
    realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace wl
