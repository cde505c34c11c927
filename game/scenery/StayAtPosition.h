#pragma once
// Stays where it started even when its parent moves.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace wl {

class StayAtPosition : public Component {
public:
    Vector3 _pos{0.0f};
    void OnStart() override { _pos = transform().position(); }
    void OnLateUpdate() override { transform().SetPosition(_pos); }
};

}  // namespace wl
