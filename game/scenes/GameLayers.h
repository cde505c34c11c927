#pragma once
// The object layers of the game scene.

namespace wl {

struct GameLayers {
    static constexpr int HAZARDS = 8;
    static constexpr int PICKUPS = 9;
    static constexpr int PLAYER = 10;
    static constexpr int RIPPLES = 11;
    static constexpr int PROJECTILES = 12;
    // Names them for LayerMask::GetMask.
    static void Register();
};

}  // namespace wl
