/*
 * Forwards scores and distances to the game services and handles the sign-in around them. A report
 * made while signed out only sets `dirty`; OnUserLoginSucceeded later sends the values kept by
 * GameManager. Reports, prompts and login handlers are static and share static fields, while the
 * one instance that OnCreate keeps across scenes connects the login events in OnEnable.
 */
#include "game/services/LeaderboardManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SavedGameManager.h"
#include "game/ui/PopupManager.h"
#include "kit/gameservices/GameServices.h"

namespace wl {

using gameservices::GameServices;

void LeaderboardManager::ResetStatics() {
    AUTO_INIT = false;
    scoreBoardId = "wakeline.score";
    distanceBoardId = "wakeline.distance";
    current = nullptr;
    userDeclinedAskAgain = false;
    dirty = false;
    lastReportedDistance.reset();
    lastReportedScore.reset();
    reports = 0;
}

void LeaderboardManager::ConfigureBoards() {
    GameServices::ConfigureLeaderboards({{SCORE_BOARD, scoreBoardId}, {DISTANCE_BOARD, distanceBoardId}});
}

void LeaderboardManager::OnCreate() {
    // A second manager takes its whole scene object with it and returns before it touches the
    // preferences or the services.
    if (current && current != this) {
        Destroy(sceneObject());
        return;
    }
    userDeclinedAskAgain = Prefs::GetInt(DECLINE_ASK_AGAIN_PREF, 0) != 0;
    current = this;
    KeepAcrossScenes(sceneObject());
    GameServices::Install(Engine::Get());
    // Boards that were configured earlier are left as they are.
    if (GameServices::leaderboards().empty()) ConfigureBoards();
    if (AUTO_INIT && !userDeclinedAskAgain) AutoInitManaged(nullptr);
}

void LeaderboardManager::OnEnable() {
    GameServices::UserLoginSucceeded.Add(&LeaderboardManager::OnUserLoginSucceeded);
    GameServices::UserLoginFailed.Add(&LeaderboardManager::OnUserLoginFailed);
}

void LeaderboardManager::OnDisable() {
    GameServices::UserLoginSucceeded.Remove(&LeaderboardManager::OnUserLoginSucceeded);
    GameServices::UserLoginFailed.Remove(&LeaderboardManager::OnUserLoginFailed);
}

void LeaderboardManager::OnDestroy() {
    if (current == this) current = nullptr;
}

void LeaderboardManager::ReportScore(std::int32_t score) {
    // Recorded and counted before the sign-in test, so a report made signed out and sent again
    // after login raises `reports` by two.
    lastReportedScore = score;
    ++reports;
    if (!GameServices::IsInitialized()) {
        dirty = true;
        Log::Info("Cannot add score to leaderboard: The user is not logged in to the online game services.");
        return;
    }
    GameServices::ReportScore(static_cast<std::int64_t>(score), SCORE_BOARD);
    dirty = false;
}

void LeaderboardManager::ReportDistance(float meters) {
    lastReportedDistance = meters;
    ++reports;
    if (!GameServices::IsInitialized()) {
        dirty = true;
        Log::Info("Cannot add score to leaderboard: The user is not logged in to the online game services.");
        return;
    }
    GameServices::ReportScore(static_cast<std::int64_t>(meters), DISTANCE_BOARD);
    dirty = false;
}

void LeaderboardManager::ShowLeaderboard() {
    if (GameServices::IsInitialized())
        GameServices::ShowLeaderboardUI();
    else
        ShowLogInPopup("the leaderboard");
}

void LeaderboardManager::ShowLogInPopup(const std::string& serviceName) {
    // A second tap while the prompt is up asks nothing more.
    if (PopupManager::IsOpen("Not logged in")) return;
    PopupManager::ShowPopup(
        "Not logged in",
        "You must be logged in to the online game services in order to access " + serviceName + ". Log in now?",
        nullptr, true, true, &LeaderboardManager::ManualInit, &LeaderboardManager::DeclineLogInCallback);
}

void LeaderboardManager::ManualInit(SceneObject* /*popup*/) {
    AnalyticsManager::LogUI("acceptedLogInPopup", DesignEventType::Clicked);
    // Tested again because the sign-in state can change while the prompt waits for an answer.
    if (!GameServices::IsInitialized()) GameServices::Initialize();
}

// Declining this prompt is only logged. Unlike DeclineLogInAskAgain it stores nothing, so the
// prompt appears again at the next request.
void LeaderboardManager::DeclineLogInCallback(SceneObject* /*popup*/) {
    AnalyticsManager::LogUI("declineLogInPopup", DesignEventType::Clicked);
}

void LeaderboardManager::AutoInitManaged(SceneObject* /*popup*/) {
    if (!GameServices::IsInitialized()) GameServices::InitializeManaged();
}

void LeaderboardManager::OnUserLoginSucceeded() {
    Log::Info("User logged in successfully.");
    // Lifts a stored refusal, so the next OnCreate that reads it may sign in by itself when
    // AUTO_INIT is on.
    Prefs::SetInt(DECLINE_ASK_AGAIN_PREF, 0);
    Prefs::Save();
    SavedGameManager::ReadDefaultSavedGame();
    // Tested once for both calls, because the first report that gets through already clears
    // `dirty`; a second test before the score would skip it.
    if (dirty) {
        ReportDistance(static_cast<float>(GameManager::storedMeters));
        ReportScore(GameManager::storedScore);
    }
}

void LeaderboardManager::OnUserLoginFailed() {
    Log::Info("User login failed.");
    // Repeated failures do not stack popups while one is still open.
    if (PopupManager::IsOpen("Couldn't log in")) return;
    // Only the decline button has a callback: confirming changes nothing here, declining stores
    // the refusal.
    PopupManager::ShowPopup("Couldn't log in",
                            "Failed to log in to the online game services, try again next time you start the game?",
                            nullptr, true, true, nullptr, &LeaderboardManager::DeclineLogInAskAgain);
}

void LeaderboardManager::DeclineLogInAskAgain(SceneObject* /*popup*/) {
    // The static field covers this session and the preference later ones. The refusal holds back
    // only the automatic sign-in in OnCreate; ManualInit does not look at it.
    userDeclinedAskAgain = true;
    Prefs::SetInt(DECLINE_ASK_AGAIN_PREF, 1);
    Prefs::Save();
    AnalyticsManager::LogUI("declineLogInAskAgain", DesignEventType::Clicked);
}

}  // namespace wl
