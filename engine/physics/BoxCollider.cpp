/*
 * Places the box in the world from its transform each time it is asked.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace wl {

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    // abs keeps half extents positive under mirrored scale.
    const Vector3 half = glm::abs(size * t.lossyScale()) * 0.5f;
    return WorldShape::Box(t.TransformPoint(center), half, glm::mat3_cast(glm::quat(t.rotation())));
}

}  // namespace wl
