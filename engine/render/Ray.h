#pragma once
// A half-line: where a screen tap points into the world.
#include "engine/math/Vector.h"

namespace wl {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace wl
