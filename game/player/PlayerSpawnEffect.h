#pragma once
// The shock of a new boat appearing: destroys every hazard it touches.
#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace wl {

class PlayerSpawnEffect : public Component {
public:
    LayerMask hitLayers;

    void OnCollision(const Collision& collision) override;
};

}  // namespace wl
