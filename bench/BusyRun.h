#pragma once
// A run kept as busy as the hardest stretch of a long one, for the frame
// benchmarks: about forty hazards from the hardest tiers on the water.
namespace wl {

class EnemySpawner;

namespace bench {

inline constexpr float HARDEST_METERS = 3000;

// Tops the hazards up above the field; call before every frame, with
// GameManager::meters at HARDEST_METERS.
void TopUp(EnemySpawner& spawner);

}  // namespace bench
}  // namespace wl
