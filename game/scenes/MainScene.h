#pragma once
// The game scene "Main": camera, water of both qualities, the ripple camera,
// sun and clouds, the player spawn, the hazard spawner, the run controller
// with its phases and screen fade, the run's panels and counters.
#include "engine/base/Statics.h"

namespace wl {

struct Tuning;

class MainScene {
public:
    static constexpr const char* NAME = "Main";
    static constexpr int BUILD_INDEX = 1;
    // The menu scene loaded on top of "Main".
    static inline const char* MENU_SCENE = "Menu";

    static void Register(const Tuning& tuning);
};

}  // namespace wl
