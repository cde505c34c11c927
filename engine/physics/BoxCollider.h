#pragma once
// A box collider: rocks, cliffs, gems and the boat's hull.
#include "engine/physics/Collider.h"

namespace wl {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3(0.0f)) : center(center), size(size) {}

    Vector3 center{0.0f};  // in the object's local space
    Vector3 size{1.0f};

    WorldShape worldShape() const override;
};

}  // namespace wl
