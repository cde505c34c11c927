#pragma once
// The leaderboards "Distance" and "Score". Until a player is signed in,
// reports are kept as the last values handed in, to be sent after a sign-in.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Statics.h"

namespace wl {

class LeaderboardManager {
public:
    static inline std::optional<float> lastReportedDistance;
    static inline std::optional<std::int32_t> lastReportedScore;
    static inline int reports = 0;

    static void ReportDistance(float meters);
    static void ReportScore(std::int32_t score);

    // Nobody can sign in yet, so the leaderboard button asks the player to log in.
    static void ShowLeaderboard();
    // The "Not logged in" prompt for `serviceName` ("the leaderboard", "cloud saves").
    static void ShowLogInPopup(const std::string& serviceName);

    WL_STATICS_RESET(LeaderboardManager);
};

}  // namespace wl
