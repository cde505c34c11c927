#pragma once
// Totals over the whole process, for the session summary: runs started,
// continues, game overs, meters, the best score and the coins picked up.
#include <cstdint>

#include "engine/base/Statics.h"

namespace wl {

struct RunTotals {
    std::int64_t runs = 0;
    std::int64_t continues = 0;
    std::int64_t gameovers = 0;
    std::int64_t meters = 0;
    std::int64_t bestScore = 0;
    std::int64_t coins = 0;
    bool operator==(const RunTotals&) const = default;
};

class RunStats {
public:
    static inline RunTotals totals{};

    static void RunStarted() { ++totals.runs; }
    static void Continued() { ++totals.continues; }
    // A finished run: its whole distance, score and coins.
    static void RunEnded(std::int64_t meters, std::int64_t score, std::int64_t coins, bool gameOver);

    WL_STATICS_RESET(RunStats);
};

}  // namespace wl
