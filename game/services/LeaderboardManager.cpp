#include "game/services/LeaderboardManager.h"

#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupManager.h"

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

namespace wl {

void LeaderboardManager::ShowLeaderboard() { ShowLogInPopup("the leaderboard"); }

void LeaderboardManager::ShowLogInPopup(const std::string& serviceName) {
    // A second tap while the prompt is up asks nothing more.
    if (PopupManager::IsOpen("Not logged in")) return;
    PopupManager::ShowPopup(
        "Not logged in",
        "You must be logged in to the online game services in order to access " + serviceName + ". Log in now?",
        nullptr, true, true,
        [](SceneObject*) { AnalyticsManager::LogUI("acceptedLogInPopup", DesignEventType::Clicked); },
        [](SceneObject*) { AnalyticsManager::LogUI("declineLogInPopup", DesignEventType::Clicked); });
}

}  // namespace wl
