/*
 * Builds, blends and measures rotations. Euler and eulerAngles share one axis order and must
 * change together. LookRotation falls back on FromToRotation when up gives no usable side, and
 * RotateTowards measures with Angle before handing a fraction to SlerpUnclamped. Results built
 * from unnormalised parts go through Normalize, which also turns unusable lengths into identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace wl {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    // The axis may have any length except zero, since normalising divides by it.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Quaternion::Euler(const Vector3& d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), Vector3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), Vector3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), Vector3(0, 0, 1));
    // The rightmost factor acts first, which gives the Z, X, Y order.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation order Z, X, Y; results in [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::quat(*this));
    // GLM indexes column first, so this is the y component of the rotated +Z axis, which equals
    // -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        // Both arguments carry the same cos(x) factor, which cancels in atan2; the z line relies
        // on the same thing.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a degree of straight up or down, cos(x) nearly vanishes and Y and Z turn
        // about almost the same axis. Z is set to 0 and Y takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float r) {
        float deg = glm::degrees(r);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

namespace {
constexpr float DIRECTION_EPSILON = 1e-6f;

// Any unit vector perpendicular to unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    // Crossing with a nearly parallel axis would give a vector too short to normalise, so a v
    // close to X uses Y instead.
    const Vector3 axis = std::fabs(v.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}
}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const float forwardLength = glm::length(forward);
    // Written as a negated test so that a NaN length also ends in identity.
    if (!(forwardLength > DIRECTION_EPSILON)) return identity();
    const Vector3 f = forward / forwardLength;
    const Vector3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    // The cross product grows with up's length, so the limit does too. It catches a zero up as
    // well as a parallel one.
    if (!(sideLength > DIRECTION_EPSILON * std::max(1.0f, glm::length(up)))) {
        return FromToRotation(Vector3(0, 0, 1), f);
    }
    const Vector3 r = side / sideLength;
    // Recomputing up from f and r makes the three axes perpendicular and right-handed, as
    // quat_cast needs; the caller's up need only be approximate.
    const Vector3 u = glm::cross(f, r);
    return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const float la = glm::length(from);
    const float lb = glm::length(to);
    if (!(la > DIRECTION_EPSILON) || !(lb > DIRECTION_EPSILON)) return identity();
    const Vector3 a = from / la;
    const Vector3 b = to / lb;
    const float d = glm::dot(a, b);
    // For opposite directions both 1 + d and the cross product vanish, leaving no axis. Any
    // perpendicular will do, and w = 0 makes it a half turn.
    if (d < -1.0f + DIRECTION_EPSILON) {
        const Vector3 axis = AnyPerpendicular(a);
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, sin * axis), normalised.
    const Vector3 c = glm::cross(a, b);
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(glm::quat(a), glm::quat(b)); }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where acos
    // of the dot product loses every digit.
    const glm::quat rel = glm::conjugate(glm::quat(a)) * glm::quat(b);
    const float s = glm::length(Vector3(rel.x, rel.y, rel.z));
    // q and -q are the same rotation, so dropping w's sign keeps the angle at 180 or below.
    return glm::degrees(2.0f * std::atan2(s, std::fabs(rel.w)));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    glm::quat qa = Normalize(a);
    glm::quat qb = Normalize(b);
    float cosTheta = glm::dot(qa, qb);
    if (cosTheta < 0.0f) {
        // Negating one end keeps its rotation but selects the shorter arc.
        qb = -qb;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sinTheta too small to divide by; a normalised linear blend is
    // almost identical there.
    if (cosTheta > 0.9995f) return Normalize(qa * (1.0f - t) + qb * t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(qa * wa + qb * wb);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Also keeps a zero angle out of the division below.
    if (angle <= 0.0f || maxDegreesDelta >= angle) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Inverse(const Quaternion& q) { return glm::inverse(glm::quat(q)); }

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float len = glm::length(glm::quat(q));
    if (!(len > 0.0f) || !std::isfinite(len)) return identity();
    const float inv = 1.0f / len;
    return Quaternion(q.w * inv, q.x * inv, q.y * inv, q.z * inv);
}

}  // namespace wl
