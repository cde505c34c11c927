#pragma once
// The game's templates: the player rig, the boat models, the hazards of the
// four tier folders (some carrying coins on paths), coins, gems, effects and
// the projectile.
namespace wl {

struct Tuning;

class Templates {
public:
    static constexpr const char* PLAYER_RIG = "Player/Rig";
    static constexpr const char* PROJECTILE = "Projectiles/Projectile";
    static constexpr float SPAWN_SHOCK_RADIUS = 3.5f;
    static constexpr float SPAWN_SHOCK_TIME = 0.6f;
    static void Register(const Tuning& tuning);
};

}  // namespace wl
