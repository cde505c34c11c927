#pragma once
// Spins about its own axes.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace wl {

class RotateOverTime : public Component {
public:
    float rate = 1;
    Vector3 amt{0, 0, 90};
    void OnUpdate() override;
};

}  // namespace wl
