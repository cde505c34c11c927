#pragma once
// One collider a ray met, as Physics::Raycast and RaycastAll report it.
#include "engine/math/Vector.h"

namespace wl {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // surface normal at the point, facing the ray's origin side
    float distance = 0;
};

}  // namespace wl
