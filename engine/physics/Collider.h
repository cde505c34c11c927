#pragma once
// Base of the shapes physics knows: what touches what (OnTrigger, OnCollision)
// and what rays and overlap queries find. A trigger reports touches without
// being solid; touches are only reported when a Rigidbody takes part.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/WorldShape.h"

namespace wl {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    // World-space box around the shape: scaled by the transform's lossy scale and
    // enclosing the shape as rotated.
    Bounds bounds() const { return worldShape().Aabb(); }
    // The shape as placed in the world now.
    virtual WorldShape worldShape() const = 0;
    // A Rigidbody on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;
    // The scene object's layer (0-31; others count as 0).
    int layer() const;
    // The closest point of the shape to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const { return worldShape().ClosestPoint(point); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    static constexpr std::size_t UNREGISTERED = static_cast<std::size_t>(-1);

    std::size_t registryIndex_ = UNREGISTERED;
    // Where the collider was at the last step, so fast movers sweep instead of tunnelling.
    Bounds previous_;
    bool hasPrevious_ = false;
};

}  // namespace wl
