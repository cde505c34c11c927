#pragma once
// Starts the ad network when the game starts and reports each adapter's
// state to the log.
#include "engine/core/Component.h"

namespace wl {

class AdManager : public Component {
public:
    void OnCreate() override;
};

}  // namespace wl
