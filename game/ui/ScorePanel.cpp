#include "game/ui/ScorePanel.h"

#include "game/run/GameManager.h"

namespace wl {

void ScorePanel::DoAnimation() {
    ++animations;
    shownCoins = GameManager::coinsThisRun;
    shownMeters = GameManager::storedMeters;
    shownScore = GameManager::score;
}

}  // namespace wl
