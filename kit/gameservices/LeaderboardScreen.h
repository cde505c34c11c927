#pragma once
// The leaderboard screen: a panel over the game with a tab per board, the
// top 20 with rank, name and value, and the signed-in player's own line.
#include "engine/core/Component.h"

namespace wl::gameservices {

class LeaderboardScreen : public Component {
public:
    static LeaderboardScreen* Open();
};

}  // namespace wl::gameservices
