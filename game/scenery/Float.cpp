/*
 * Sets z each frame from the starting height and elapsed time, so errors don't build up.
 */
#include "game/scenery/Float.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace wl {

void Float::OnStart() {
    startHeight = transform().position().z;
    startTime_ = Time::time;
    // Scales the offset: 2 ends up between -3 and 3.
    if (randomizeOffset) startOffset *= Random::Range(-1.5f, 1.5f);
}

void Float::OnUpdate() {
    Vector3 p = transform().position();
    p.z = startHeight + amplitude * std::sin(startOffset + rate * (Time::time - startTime_));
    transform().SetPosition(p);
}

}  // namespace wl
