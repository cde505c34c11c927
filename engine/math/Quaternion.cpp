#include "engine/math/Quaternion.h"

#include <cmath>

namespace wl {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Quaternion::Euler(const Vector3& d) {
    const glm::quat qx = glm::angleAxis(glm::radians(d.x), Vector3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(d.y), Vector3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(d.z), Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation order Z, X, Y; results in [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::quat(*this));
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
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

}  // namespace wl
