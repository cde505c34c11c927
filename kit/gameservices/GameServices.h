#pragma once
// The game services the game talks to: sign-in and the player's profile,
// leaderboards, saved games and the cloud folder they share between
// computers. Every operation completes asynchronously: its callback or event
// comes from GameServices::Update, on the main thread, in a later frame than
// the call. Disk and database work runs on the kit's worker thread
// (RunInBackground), never inside a frame.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "kit/gameservices/Providers.h"
#include "kit/gameservices/SavedGame.h"
#include "kit/gameservices/Worker.h"

namespace wl {
class Engine;
}

namespace wl::gameservices {



// A leaderboard the game reports to: its name in the game, its id in the store.
struct LeaderboardConfig {
    std::string name;
    std::string id;
};

class GameServices {
public:
    // Pumps the completions once per frame of `engine`. Installing twice on
    // the same engine does nothing more.
    static void Install(Engine& engine);
    // One frame's delivery: completions queued before this call are run, in
    // the order they were queued; those queued while they run wait for the
    // next frame. Install calls it.
    static void Update();

    // ---- Completions and background work --------------------------------
    // Hands `completion` to the main thread at the next Update. Safe from any
    // thread.
    static void Complete(std::function<void()> completion);
    // Runs `job` on the kit's worker thread, after the jobs given before it.
    static void RunInBackground(std::function<void()> job);
    // Waits for every background job given so far (at quit, and where a
    // command-line tool needs the result now).
    static void Flush();
    // At quit: waits for every background job and runs every completion now,
    // and the work and completions those give in turn, up to FINISH_ROUNDS
    // rounds, so what a write's completion notes is noted before the game goes.
    static void FinishAll();
    static constexpr int FINISH_ROUNDS = 16;
    // Tests: background jobs run inside Update, one job per frame, on the
    // main thread, so a test steps frames without waiting on a thread.
    static void RunBackgroundJobsInFrames(bool inFrames);
    // Headless sessions, which must replay exactly: each frame's delivery
    // first waits for the background jobs given before it, so every
    // completion lands in a frame fixed by when its work was asked for, not
    // by how fast the worker happened to be. The work stays on the worker.
    static void WaitForJobsEachFrame(bool wait) { waitForJobs_ = wait; }
    // How many frames a job has before its completions are due, when waiting.
    static constexpr std::uint64_t JOB_FRAMES = 150;

    // ---- Providers --------------------------------------------------------
    static void SetSignInProvider(std::unique_ptr<SignInProvider> provider);
    static void SetLeaderboardProvider(std::unique_ptr<LeaderboardProvider> provider);
    static void SetSavedGameProvider(std::unique_ptr<SavedGameProvider> provider);
    static SavedGameProvider& savedGameProvider();

    // ---- Sign-in ------------------------------------------------------------
    // Whether a player is signed in.
    static bool IsInitialized() { return !player_.empty(); }
    // Interactive sign-in: the name dialog the first time on this computer,
    // at once with the remembered profile afterwards.
    static void Initialize();
    // Managed sign-in: the remembered profile, never a dialog; fails when
    // there is none.
    static void InitializeManaged();
    // Signs `name` in without a dialog (`--player`), remembering it as the
    // profile. False (nothing started) when the name is not a valid player name.
    static bool SignInAs(const std::string& name);
    static bool signInPending() { return signInPending_; }
    static const std::string& PlayerName() { return player_; }
    static void SignOut();
    // Raised by Update when a sign-in ends.
    static inline Event<> UserLoginSucceeded;
    static inline Event<> UserLoginFailed;

    // ---- This device ----------------------------------------------------------
    // A random id made once per data folder and kept in the preferences.
    static const std::string& DeviceId();

    // ---- Cloud folder -----------------------------------------------------------
    // The folder saved games and the devices' leaderboard files live in:
    // the `--cloud-dir` folder when one was given, else the one the player
    // chose (remembered), else <data>/cloud.
    static std::filesystem::path CloudFolder();
    // `--cloud-dir`: for this session only, not remembered.
    static void SetCloudFolderOverride(const std::filesystem::path& folder);
    // The player's choice: remembered, and used from now on (over a `--cloud-dir`).
    static void SetCloudFolder(const std::filesystem::path& folder);
    // The remembered choice goes; <data>/cloud again (unless `--cloud-dir`).
    static void ResetCloudFolder();
    static inline Event<> OnCloudFolderChanged;
    // A write to the cloud folder failed (`problem` says which and why), or
    // one went through. A folder that cannot be used (a full disk, a file in
    // its place, a folder nothing can be written in) is one warning, not one
    // per write: later failures are information until a write goes through
    // again or the folder changes. Main thread.
    static void CloudFolderFailed(const std::string& problem);
    static void CloudFolderWorked();

    // ---- Leaderboards -----------------------------------------------------------
    static void ConfigureLeaderboards(std::vector<LeaderboardConfig> boards);
    static const std::vector<LeaderboardConfig>& leaderboards() { return boards_; }
    // Reports `value` for the signed-in player to the board named
    // `leaderboardName`. No completion: nothing is awaited.
    static void ReportScore(std::int64_t value, const std::string& leaderboardName);
    // The top `top` of a board and the signed-in player's own line.
    static void LoadScores(const std::string& leaderboardName, int top, std::function<void(const BoardView&)> done);
    // The same with `player`'s own line (a tool that reads the boards without signing in).
    static void LoadScoresFor(const std::string& leaderboardName, int top, const std::string& player,
                              std::function<void(const BoardView&)> done);
    // The leaderboard screen over every board; nothing when signed out.
    static void ShowLeaderboardUI();
    static inline Event<> OnLeaderboardUIClosed;

    // ---- Saved games -------------------------------------------------------------
    // Signed out, each completes with a null handle and an error.
    static void OpenWithManualConflictResolution(const std::string& name, bool prefetchDataOnConflict,
                                                 ConflictResolver resolver, OpenCallback done);
    static void ReadSavedGameData(SavedGameHandle game, ReadCallback done);
    static void WriteSavedGameData(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info,
                                   WriteCallback done);
    static void ShowSelectSavedGameUI(const ChooserRequest& request, SelectCallback done);
    static constexpr const char* NOT_SIGNED_IN = "not signed in to the game services";

    // ---- Frame cost -------------------------------------------------------------
    // Main-thread time the kit spent in the latest whole frame and the most in
    // any frame since the last reset (its calls and its Update together).
    static double lastFrameSeconds() { return lastFrameSeconds_; }
    static double maxFrameSeconds() { return maxFrameSeconds_; }
    static void ResetFrameCost() { maxFrameSeconds_ = lastFrameSeconds_ = 0; }

    WL_STATICS_RESET(GameServices);

    // Adds the main-thread time of a call to the frame's kit time.
    class Timed {
    public:
        Timed();
        ~Timed();
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        std::chrono::steady_clock::time_point start_;
        bool outer_;
    };

    // Around the game's own code run from the kit (event handlers, the
    // callbacks of operations): its time is the game's, not the kit's.
    class Untimed {
    public:
        Untimed();
        ~Untimed();
        Untimed(const Untimed&) = delete;
        Untimed& operator=(const Untimed&) = delete;

    private:
        std::chrono::steady_clock::time_point start_;
        bool counted_;
    };

private:
    static void EndSignIn(const SignInResult& result);
    // Runs the completions of the jobs up to `settled` (and the main thread's),
    // in the order of the jobs when `inJobOrder`; false when there were none.
    static bool DeliverCompletions(std::uint64_t settled, bool inJobOrder);
    static const LeaderboardConfig* Board(const std::string& name);
    static SignInProvider& signIn();
    static LeaderboardProvider& boards();

    static inline std::unique_ptr<SignInProvider> signIn_;
    static inline std::unique_ptr<LeaderboardProvider> boardsProvider_;
    static inline std::unique_ptr<SavedGameProvider> savedGames_;
    static inline std::unique_ptr<Worker> worker_;
    static inline bool waitForJobs_ = false;
    static inline std::mutex completionsMutex_;
    // Each completion with the number of the worker job that handed it in (0: the main thread).
    static inline std::vector<std::pair<std::uint64_t, std::function<void()>>> completions_;
    // The frame each waiting job was given in, oldest first (when waiting for jobs).
    static inline std::deque<std::pair<std::uint64_t, std::uint64_t>> jobFrames_;
    static inline std::uint64_t frame_ = 0;
    static inline std::uint64_t settledJob_ = 0;
    static inline std::vector<LeaderboardConfig> boards_;
    static inline std::string player_;
    static inline bool signInPending_ = false;
    static inline std::string deviceId_;
    static inline std::filesystem::path cloudOverride_;
    static inline std::filesystem::path cloudWarned_;  // the folder whose trouble was told
    static inline bool jobsInFrames_ = false;
    static inline const Engine* installedOn_ = nullptr;
    static inline double frameSeconds_ = 0;
    static inline double gameSeconds_ = 0;
    static inline double lastFrameSeconds_ = 0;
    static inline double maxFrameSeconds_ = 0;
    static inline int timedDepth_ = 0;
};

}  // namespace wl::gameservices
