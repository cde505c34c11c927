#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace wl {

Collider::~Collider() { Physics::Unregister(*this); }

Rigidbody* Collider::attachedRigidbody() const {
    if (!Physics::AnyRigidbody()) return nullptr;
    return GetComponentInParent<Rigidbody>(true);
}

int Collider::layer() const {
    const int l = sceneObject().layer;
    return l >= 0 && l < LayerMask::LAYER_COUNT ? l : 0;
}

void Collider::OnEnable() {
    // Re-enabled or re-activated colliders start from where they are, not from
    // where they were switched off.
    hasPrevious_ = false;
    Physics::Register(*this);
}

void Collider::OnDisable() { Physics::Unregister(*this); }

}  // namespace wl
