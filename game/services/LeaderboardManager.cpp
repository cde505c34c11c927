#include "game/services/LeaderboardManager.h"

namespace wl {

void LeaderboardManager::ResetStatics() {
    lastReportedDistance.reset();
    lastReportedScore.reset();
    reports = 0;
}

void LeaderboardManager::ReportDistance(float meters) {
    lastReportedDistance = meters;
    ++reports;
}

void LeaderboardManager::ReportScore(std::int32_t score) {
    lastReportedScore = score;
    ++reports;
}

}  // namespace wl
