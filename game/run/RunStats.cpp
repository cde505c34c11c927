/*
 * Adds run results and wallet changes to one set of process-wide totals, which last until the
 * statics are reset.
 */
#include "game/run/RunStats.h"

#include <algorithm>

#include "game/economy/EconomyManager.h"

namespace wl {

void RunStats::ResetStatics() { totals = RunTotals{}; }

void RunStats::RunEnded(std::int64_t meters, std::int64_t score) {
    ++totals.gameovers;
    totals.meters += meters;
    totals.bestScore = std::max(totals.bestScore, score);
}

void RunStats::RunLeft(std::int64_t meters) { totals.meters += meters; }

void RunStats::WalletChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance) {
    // Spending counts too: a balance going from 50 to 30 adds -20.
    if (currency == EconomyManager::CURRENCY_COINS) totals.coins += newBalance - oldBalance;
}

}  // namespace wl
