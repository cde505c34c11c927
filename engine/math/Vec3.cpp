/*
 * Moves, blends, measures and shortens vectors, with guards where a zero length would otherwise be
 * a divisor.
 */
#include "engine/math/Vec3.h"

#include <algorithm>

namespace wl {

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float dist = glm::length(delta);
    // A negative step skips the distance test and so moves away from target.
    if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta)) return target;
    return current + delta / dist * maxDistanceDelta;
}

Vector3 Vec3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float Vec3::Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    if (len <= maxLength || len == 0.0f) return v;
    // A negative maxLength counts as zero, so the direction never flips.
    return v * (std::max(maxLength, 0.0f) / len);
}

}  // namespace wl
