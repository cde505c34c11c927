#pragma once
// A sphere collider: coins, projectiles, the coin collector and the spawn shock.
#include "engine/physics/Collider.h"

namespace wl {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = Vector3(0.0f)) : center(center), radius(radius) {}

    Vector3 center{0.0f};  // in the object's local space
    // Scaled by the largest axis of the lossy scale, so the sphere stays round.
    float radius = 0.5f;

    WorldShape worldShape() const override;
};

}  // namespace wl
