/*
 * Builds the sphere's world shape from the transform, using absolute values so mirrored scales
 * still give a positive radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace wl {

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const Vector3 s = glm::abs(t.lossyScale());
    return WorldShape::Sphere(t.TransformPoint(center), std::abs(radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace wl
