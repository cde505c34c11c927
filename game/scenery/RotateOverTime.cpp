/*
 * Scales the turn by frame time, keeping the spin independent of frame rate.
 */
#include "game/scenery/RotateOverTime.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace wl {

void RotateOverTime::OnUpdate() { transform().Rotate(amt * rate * Time::deltaTime, false); }

}  // namespace wl
