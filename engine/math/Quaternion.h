#pragma once
// Rotations. A thin layer over GLM's quaternion with the named operations the
// game uses; angles are in degrees, as the game's tuning values are.
// Vector.h first: it sets GLM's configuration, which must be the same in every file.
#include "engine/math/Vector.h"

#include <glm/gtc/quaternion.hpp>

namespace wl {

struct Quaternion : glm::quat {
    Quaternion() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f) {}
    Quaternion(const glm::quat& q) : glm::quat(q) {}  // NOLINT: implicit by design
    Quaternion(float w, float x, float y, float z) : glm::quat(w, x, y, z) {}

    static Quaternion identity() { return Quaternion(); }
    // Rotation of `degrees` about `axis`.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Z, then X, then Y, in degrees.
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
    Vector3 eulerAngles() const;

    // Rotation whose +Z points along `forward` and whose +Y is as close to `up`
    // as it can be. Zero forward gives identity; forward parallel to up gives
    // the shortest turn from +Z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
    // Shortest rotation taking direction `from` onto direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Turns `from` towards `to` by at most `maxDegreesDelta`, stopping at `to`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Spherical interpolation along the shorter arc; Slerp clamps t to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Angle in degrees of the rotation between a and b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b);
    static Quaternion Inverse(const Quaternion& q);
    // Unit length; a zero quaternion becomes identity.
    static Quaternion Normalize(const Quaternion& q);

    Vector3 operator*(const Vector3& v) const { return glm::quat(*this) * v; }
    Quaternion operator*(const Quaternion& o) const { return glm::quat(*this) * glm::quat(o); }
};

}  // namespace wl
