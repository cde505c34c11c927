#pragma once
// Keeps a recording's water clear of coins and gems: every pickup in the
// scene is removed each frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Pickup;

class MovieMode : public Component {
public:
    // The pickups found in the last frame.
    std::vector<Ref<Pickup>> pickups;

    void OnUpdate() override;
};

}  // namespace wl
