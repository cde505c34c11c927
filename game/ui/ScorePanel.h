#pragma once
// The game-over panel's tally of the run: coins, distance and score. Holds the
// numbers it shows; the counting animation and the widgets come with the panel.
#include <cstdint>

#include "engine/core/Component.h"

namespace wl {

class ScorePanel : public Component {
public:
    std::int32_t shownCoins = 0;
    std::int64_t shownMeters = 0;
    std::int32_t shownScore = 0;
    int animations = 0;

    void DoAnimation();
};

}  // namespace wl
