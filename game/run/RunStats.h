#pragma once
// Totals over the whole process, for the session summary: runs started,
// continues, game overs, meters, the best score and the coins the wallet
// gained.
#include <cstdint>
#include <string>

#include "engine/base/Statics.h"

namespace wl {

struct RunTotals {
    std::int64_t runs = 0;
    std::int64_t continues = 0;
    std::int64_t gameovers = 0;
    // Every run's distance, runs left for the menu or at quit included.
    std::int64_t meters = 0;
    // Of the runs that reached their game over: only they have a score.
    std::int64_t bestScore = 0;
    // The change of the wallet's coin balance over the session, whatever paid
    // or cost them, so it agrees with what the save gained.
    std::int64_t coins = 0;
    bool operator==(const RunTotals&) const = default;
};

class RunStats {
public:
    static inline RunTotals totals{};

    static void RunStarted() { ++totals.runs; }
    static void Continued() { ++totals.continues; }
    // A run that reached its game over: its whole distance and its score.
    static void RunEnded(std::int64_t meters, std::int64_t score);
    // A run left before its game over (for the menu, or at quit): its distance counts, it has no score.
    static void RunLeft(std::int64_t meters);
    // Handler of the wallet's balance changes.
    static void WalletChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);

    WL_STATICS_RESET(RunStats);
};

}  // namespace wl
