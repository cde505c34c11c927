#pragma once
// The window's demo scene until the game's scenes arrive, and the scene the
// screen tests photograph: the sea, rocks, coins, a raft with its wake and
// spray, the sun, the main camera and the ripple camera.
namespace wl {

class DemoScene {
public:
    static constexpr int ROCKS = 30;
    static constexpr int COINS = 20;
    // The ripple camera draws this layer only; the main camera leaves it out.
    static constexpr int RIPPLE_LAYER = 8;

    // Builds into the live engine's active scene.
    static void Build();
};

}  // namespace wl
