#pragma once
// Keeps its world rotation while the parents turn.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace wl {

class FixRotation : public Component {
public:
    Quaternion originalRot;
    void OnStart() override { originalRot = transform().rotation(); }
    void OnUpdate() override { transform().SetRotation(originalRot); }
};

}  // namespace wl
