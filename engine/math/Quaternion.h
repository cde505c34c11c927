#pragma once
// Rotations. A thin layer over GLM's quaternion with the named operations the
// game uses; angles are in degrees, as the game's tuning values are.
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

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

    Vector3 operator*(const Vector3& v) const { return glm::quat(*this) * v; }
    Quaternion operator*(const Quaternion& o) const { return glm::quat(*this) * glm::quat(o); }
};

}  // namespace wl
