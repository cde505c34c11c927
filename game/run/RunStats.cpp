#include "game/run/RunStats.h"

#include <algorithm>

namespace wl {

void RunStats::ResetStatics() { totals = RunTotals{}; }

void RunStats::RunEnded(std::int64_t meters, std::int64_t score, std::int64_t coins, bool gameOver) {
    if (gameOver) ++totals.gameovers;
    totals.meters += meters;
    totals.bestScore = std::max(totals.bestScore, score);
    totals.coins += coins;
}

}  // namespace wl
