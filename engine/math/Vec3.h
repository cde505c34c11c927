#pragma once
// Named directions and the few vector helpers gameplay code keeps reaching for.
// +Y is up, +Z is forward (up the river), +X is right.
#include "engine/math/Vector.h"

namespace wl {

struct Vec3 {
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Steps current towards target by at most maxDistanceDelta, stopping on it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static float Distance(const Vector3& a, const Vector3& b);
    // Same direction, length at most maxLength.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
};

}  // namespace wl
