#pragma once
// What a component's OnCollision receives: the other collider and how the two met.
#include <vector>

#include "engine/math/Vector.h"

namespace wl {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0.0f};
    // Points from the other collider towards the receiving one: the way the
    // receiver would be pushed out.
    Vector3 normal{0.0f};
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other's attached body, if any
    // The receiver's velocity minus the other's at the step the contact began.
    Vector3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace wl
