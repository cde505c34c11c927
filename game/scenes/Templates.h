#pragma once
// The game's templates: the player rig, the boat models, the hazards of the
// four tier folders (some carrying coins on paths), coins, gems and effects.
namespace wl {

struct Tuning;

class Templates {
public:
    static constexpr const char* PLAYER_RIG = "Player/Rig";
    static void Register(const Tuning& tuning);
};

}  // namespace wl
