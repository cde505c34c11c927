#pragma once
// A run kept as busy as the hardest stretch of a long one, for the frame
// benchmarks: about forty hazards from the hardest tiers on the water.
namespace wl {

class EnemySpawner;

namespace bench {

inline constexpr float HARDEST_METERS = 3000;
// Frames the pilot may take from the menu to a run (it takes about 300, the
// consent dialog and the menu's start animation included).
inline constexpr int START_FRAMES = 1200;

// Tops the hazards up above the field; call before every frame, with
// GameManager::meters at HARDEST_METERS.
void TopUp(EnemySpawner& spawner);

}  // namespace bench
}  // namespace wl
