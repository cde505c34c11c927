#pragma once
// The difficulty of the current distance, as the phase curves give it.

namespace wl {

struct PhaseInfo {
    float moveChance = 0;      // chance that a hazard able to sway does sway
    int enemiesThisPhase = 0;  // hazards in a phase
    float enemySpeed = 0;      // base game speed
    float spawnRate = 0;       // base spawns per second
    float enemyDifficulty = 0; // upper end of the tier range (1: easiest tier only)
};

}  // namespace wl
