#pragma once
// The sign-in side of the game services and the leaderboards "Score" and
// "Distance": asks the player to log in when a feature needs it, reacts to
// sign-in success and failure, remembers a player who does not want to be
// asked again, keeps a "dirty" mark for a report made while signed out and
// sends the last game over's values once a player signs in, and starts the
// cloud-save download after every sign-in.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class SceneObject;

class LeaderboardManager : public Component {
public:
    // Whether the game starts the managed sign-in by itself: off in this game.
    static inline bool AUTO_INIT = false;
    static constexpr const char* DECLINE_ASK_AGAIN_PREF = "user-declined-log-in-ask-again";
    static constexpr const char* SCORE_BOARD = "Score";
    static constexpr const char* DISTANCE_BOARD = "Distance";
    // The boards' ids in the game services' store (configuration).
    static inline std::string scoreBoardId = "wakeline.score";
    static inline std::string distanceBoardId = "wakeline.distance";

    static inline LeaderboardManager* current = nullptr;
    static inline bool userDeclinedAskAgain = false;
    static inline bool dirty = false;

    // The last values handed in, sent or not.
    static inline std::optional<float> lastReportedDistance;
    static inline std::optional<std::int32_t> lastReportedScore;
    static inline int reports = 0;

    // Names and ids of the two boards to the game services (at start, and
    // for tools that read the boards without playing).
    static void ConfigureBoards();

    static void ReportScore(std::int32_t score);
    // The meters cut toward zero: 1234.9 m counts as 1234.
    static void ReportDistance(float meters);

    // The main menu's leaderboard button.
    void ShowLeaderboard();
    // The "Not logged in" prompt for `serviceName` ("the leaderboard", "cloud saves").
    static void ShowLogInPopup(const std::string& serviceName);

    static void OnUserLoginSucceeded();
    static void OnUserLoginFailed();
    static void ManualInit(SceneObject* popup);
    static void DeclineLogInCallback(SceneObject* popup);
    static void DeclineLogInAskAgain(SceneObject* popup);
    static void AutoInitManaged(SceneObject* popup);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    WL_STATICS_RESET(LeaderboardManager);
};

}  // namespace wl
