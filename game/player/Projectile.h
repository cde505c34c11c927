#pragma once
// A body that flies straight up the screen and hurts the first hazard it hits.
#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace wl {

class Rigidbody;

class Projectile : public Component {
public:
    Ref<Rigidbody> rb;
    float maxVelocity = 20;
    LayerMask hitLayers;
    float damage = 10;

    void OnStart() override;
    void OnCollision(const Collision& collision) override;
};

}  // namespace wl
