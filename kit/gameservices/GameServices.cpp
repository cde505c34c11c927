/*
 * Passes the game's sign-in, leaderboard and saved-game requests to three replaceable providers
 * and brings the answers back through one queue of completions. A job given to RunInBackground
 * runs on the worker and hands its result to Complete; Update, called once per frame, later takes
 * it off the queue and runs it on the main thread. completionsMutex_ guards that queue and the
 * record of which job was given in which frame; the other statics have no lock. A non-empty
 * player_ is what counts as signed in. Timed and Untimed scopes add up the kit's own cost, which
 * Update closes off for each frame.
 */
#include "kit/gameservices/GameServices.h"

#include <algorithm>
#include <random>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "kit/gameservices/DeviceLeaderboards.h"
#include "kit/gameservices/LeaderboardScreen.h"
#include "kit/gameservices/PlayerProfile.h"
#include "kit/gameservices/ProfileSignIn.h"
#include "kit/gameservices/UnavailableSavedGames.h"
#include "kit/gameservices/CloudSavedGames.h"
#include "kit/gameservices/Worker.h"

namespace wl::gameservices {
namespace {
constexpr const char* DEVICE_PREF = "gameservices-device-id";
constexpr const char* CLOUD_PREF = "gameservices-cloud-folder";

// Each of the 16 characters takes the low four bits of a fresh draw: a draw ending in hex 2b gives
// 11, so 'b'. The result therefore passes DeviceIdValid.
std::string NewDeviceId() {
    std::random_device entropy;
    std::mt19937_64 bits((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) id += hex[bits() & 15];
    return id;
}

bool DeviceIdValid(const std::string& id) {
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

void GameServices::ResetStatics() {
    // The worker goes first: its jobs may still hand completions in.
    worker_.reset();
    waitForJobs_ = false;
    signIn_.reset();
    boardsProvider_.reset();
    savedGames_.reset();
    {
        // The providers are already gone here, so a completion queued while they were being
        // destroyed is dropped too.
        std::lock_guard lock(completionsMutex_);
        completions_.clear();
        jobFrames_.clear();
        frame_ = settledJob_ = 0;
    }
    boards_.clear();
    player_.clear();
    signInPending_ = false;
    deviceId_.clear();
    cloudOverride_.clear();
    cloudWarned_.clear();
    jobsInFrames_ = false;
    // Forgetting the engine lets the next Install add its handler again, even on the same engine.
    installedOn_ = nullptr;
    frameSeconds_ = lastFrameSeconds_ = maxFrameSeconds_ = gameSeconds_ = 0;
    timedDepth_ = 0;
    UserLoginSucceeded.Clear();
    UserLoginFailed.Clear();
    OnCloudFolderChanged.Clear();
    OnLeaderboardUIClosed.Clear();
}

// Only the outermost scope adds its time, since it already contains the nested ones: a 5 ms call
// with a timed 2 ms call inside adds 5 ms, not 7.
GameServices::Timed::Timed() : start_(std::chrono::steady_clock::now()), outer_(timedDepth_++ == 0) {}

GameServices::Timed::~Timed() {
    --timedDepth_;
    if (outer_)
        frameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Time is taken off only when a Timed is open around it; otherwise there is no kit time to
// subtract from. FinishAll, for one, opens no Timed around its deliveries.
GameServices::Untimed::Untimed() : start_(std::chrono::steady_clock::now()), counted_(timedDepth_ > 0) {}

GameServices::Untimed::~Untimed() {
    if (counted_) gameSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void GameServices::Install(Engine& engine) {
    if (installedOn_ == &engine) return;
    installedOn_ = &engine;
    engine.AddPhaseHandler(EnginePhase::Tweens, [] { Update(); });
}

void GameServices::Update() {
    {
        // This scope must end before the sums below are read, because Timed adds its time in its
        // destructor.
        Timed timed;
        if (worker_ && worker_->inFrames() && !waitForJobs_) worker_->RunOneInFrame();
        // Waiting for jobs: the jobs given JOB_FRAMES frames ago or earlier are
        // settled (waited for if the worker is behind, run here in frame mode,
        // as in the browser); only their completions, and the main thread's
        // own, are delivered.
        std::uint64_t settled = UINT64_MAX;
        if (waitForJobs_ && worker_) {
            {
                std::lock_guard lock(completionsMutex_);
                ++frame_;
                // A job given when frame_ was 10 comes due at the Update that raises frame_ to
                // 160. The last number popped becomes settledJob_, and it stays in force in frames
                // where nothing is popped.
                while (!jobFrames_.empty() && jobFrames_.front().first + JOB_FRAMES <= frame_) {
                    settledJob_ = jobFrames_.front().second;
                    jobFrames_.pop_front();
                }
                settled = settledJob_;
            }
            // The mutex is released before this wait: the jobs waited for take it themselves in
            // Complete and RunInBackground, so holding it would deadlock.
            worker_->WaitFor(settled);
        }
        // The providers run before the delivery, so a completion they queue here from the main
        // thread goes out in this same Update.
        if (signIn_) signIn_->Update();
        if (boardsProvider_) boardsProvider_->Update();
        if (savedGames_) savedGames_->Update();
        DeliverCompletions(settled, waitForJobs_);
    }
    // The frame's kit time: this delivery and every call since the last one.
    lastFrameSeconds_ = std::max(0.0, frameSeconds_ - gameSeconds_);
    if (lastFrameSeconds_ > maxFrameSeconds_) maxFrameSeconds_ = lastFrameSeconds_;
    frameSeconds_ = gameSeconds_ = 0;
}

// The number of the running job is stored with the completion, 0 on the main thread. It decides
// when DeliverCompletions may run it and in what order.
void GameServices::Complete(std::function<void()> completion) {
    const std::uint64_t job = Worker::CurrentJob();
    std::lock_guard lock(completionsMutex_);
    completions_.emplace_back(job, std::move(completion));
}

namespace {
// The frame the running job was given in, so a job it gives in turn counts
// from the same frame whatever moment the worker reached it.
thread_local std::uint64_t jobFrame = 0;
}  // namespace

void GameServices::RunInBackground(std::function<void()> job) {
    if (!worker_) worker_ = std::make_unique<Worker>(jobsInFrames_);
    // Held across Post so that numbering a job and recording its frame are one step. The main
    // thread and a running job can both give jobs, and the numbers in jobFrames_ must keep rising.
    std::lock_guard lock(completionsMutex_);
    // jobFrame keeps its value after a job ends. In frame mode jobs run on the main thread, so
    // without the CurrentJob test an ordinary call there would pick up an old job's frame.
    const std::uint64_t frame = Worker::CurrentJob() != 0 ? jobFrame : frame_;
    const std::uint64_t number = worker_->Post([frame, job = std::move(job)] {
        jobFrame = frame;
        job();
    });
    // Recorded only while waiting, because only the waiting branch of Update takes entries off
    // again.
    if (waitForJobs_) jobFrames_.emplace_back(frame, number);
}

void GameServices::Flush() {
    Timed timed;
    // The providers come before the worker, so that jobs they give while flushing are drained as
    // well. Completions are not run here; they stay queued for Update or FinishAll.
    if (boardsProvider_) boardsProvider_->Flush();
    if (savedGames_) savedGames_->Flush();
    if (worker_) worker_->Drain();
}

void GameServices::FinishAll() {
    // Suppose a write's completion gives one more job with a completion: round one delivers the
    // first, round two the second, and round three finds nothing and returns. A chain longer than
    // FINISH_ROUNDS is left where it stands.
    for (int round = 0; round < FINISH_ROUNDS; ++round) {
        Flush();
        if (!DeliverCompletions(UINT64_MAX, true)) return;
    }
}

bool GameServices::DeliverCompletions(std::uint64_t settled, bool inJobOrder) {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> due;
    {
        std::lock_guard lock(completionsMutex_);
        std::vector<std::pair<std::uint64_t, std::function<void()>>> later;
        // With settled at 7, entries from jobs 0, 8 and 3 split into 0 and 3 now and 8 later. What
        // is kept back stays in its queued order.
        for (auto& entry : completions_) (entry.first <= settled ? due : later).push_back(std::move(entry));
        completions_.swap(later);
    }
    // The main thread's first, then each job's in the order of the jobs:
    // not in the order the worker happened to reach them.
    if (inJobOrder)
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Run with the mutex released, since a completion may call Complete or RunInBackground, which
    // lock it. Whatever they queue waits for the next delivery.
    for (auto& entry : due) entry.second();
    return !due.empty();
}

void GameServices::RunBackgroundJobsInFrames(bool inFrames) {
    if (jobsInFrames_ == inFrames) return;
    // A Worker gets its mode when it is built, so changing the mode means dropping it; the next
    // RunInBackground builds the new one.
    worker_.reset();
    jobsInFrames_ = inFrames;
    // The next worker numbers its jobs from 1 again.
    std::lock_guard lock(completionsMutex_);
    jobFrames_.clear();
    // A leftover value of 40 would make the new worker's jobs 1 to 40 count as settled at once.
    settledJob_ = 0;
}

void GameServices::SetSignInProvider(std::unique_ptr<SignInProvider> provider) { signIn_ = std::move(provider); }
void GameServices::SetLeaderboardProvider(std::unique_ptr<LeaderboardProvider> provider) {
    boardsProvider_ = std::move(provider);
}
void GameServices::SetSavedGameProvider(std::unique_ptr<SavedGameProvider> provider) {
    savedGames_ = std::move(provider);
}

// The default provider is built at first use when none was set. Update and Flush test the pointers
// themselves, so they never build one just to pump it.
SignInProvider& GameServices::signIn() {
    if (!signIn_) signIn_ = std::make_unique<ProfileSignIn>();
    return *signIn_;
}

LeaderboardProvider& GameServices::boards() {
    if (!boardsProvider_) boardsProvider_ = std::make_unique<DeviceLeaderboards>();
    return *boardsProvider_;
}

SavedGameProvider& GameServices::savedGameProvider() {
    if (!savedGames_) savedGames_ = std::make_unique<CloudSavedGames>();
    return *savedGames_;
}

// ---- Sign-in ------------------------------------------------------------------

void GameServices::Initialize() {
    Timed timed;
    if (IsInitialized() || signInPending_) return;
    // Set before the provider is called, so that an EndSignIn reached from inside SignIn clears it
    // for good.
    signInPending_ = true;
    signIn().SignIn(SignInMode::Interactive, &GameServices::EndSignIn);
}

void GameServices::InitializeManaged() {
    Timed timed;
    if (IsInitialized() || signInPending_) return;
    signInPending_ = true;
    signIn().SignIn(SignInMode::Managed, &GameServices::EndSignIn);
}

bool GameServices::SignInAs(const std::string& name) {
    Timed timed;
    // An invalid name returns before anything changes, so a player already signed in stays signed
    // in.
    if (!PlayerProfile::Valid(name)) return false;
    PlayerProfile::Remember(name);
    player_.clear();
    signInPending_ = true;
    // Going through the queue makes the login event come from a later delivery, not from inside
    // this call. Until then player_ is empty and IsInitialized is false.
    Complete([name] { EndSignIn({true, name, {}}); });
    return true;
}

void GameServices::SignOut() { player_.clear(); }

void GameServices::EndSignIn(const SignInResult& result) {
    signInPending_ = false;
    // The provider's name is checked again, so a reported success with an invalid name ends as a
    // failure. player_ is set before the event, so handlers already see the player signed in.
    if (result.succeeded && PlayerProfile::Valid(result.player)) {
        player_ = result.player;
        Log::Info("game services: signed in as " + player_);
        Untimed game;
        UserLoginSucceeded.Raise();
    } else {
        Log::Info("game services: sign-in failed: " + (result.error.empty() ? "no valid player" : result.error));
        Untimed game;
        UserLoginFailed.Raise();
    }
}

// ---- Device and cloud folder ------------------------------------------------------

const std::string& GameServices::DeviceId() {
    if (!deviceId_.empty()) return deviceId_;
    deviceId_ = Prefs::GetString(DEVICE_PREF);
    // A stored value that is not 16 lower-case hex digits, an empty one included, is replaced by a
    // new id.
    if (!DeviceIdValid(deviceId_)) {
        deviceId_ = NewDeviceId();
        Prefs::SetString(DEVICE_PREF, deviceId_);
    }
    return deviceId_;
}

std::filesystem::path GameServices::CloudFolder() {
    if (!cloudOverride_.empty()) return cloudOverride_;
    const std::string chosen = Prefs::GetString(CLOUD_PREF);
    if (!chosen.empty()) return chosen;
    return Application::persistentDataPath() / "cloud";
}

void GameServices::CloudFolderFailed(const std::string& problem) {
    const std::filesystem::path folder = CloudFolder();
    // Failures in folder A, A again, B, then A give a warning, an information line, a warning and
    // a warning: only the last folder warned about is remembered.
    if (cloudWarned_ == folder) {
        Log::Info(problem);
        return;
    }
    cloudWarned_ = folder;
    Log::Warning("the cloud folder " + folder.string() + " cannot be used (" + problem +
                 "); saved games and leaderboard reports stay on this computer until it can");
}

void GameServices::CloudFolderWorked() { cloudWarned_.clear(); }

void GameServices::SetCloudFolderOverride(const std::filesystem::path& folder) {
    // Made absolute so that a later change of working directory cannot move it. An empty path
    // removes the override.
    cloudOverride_ = folder.empty() ? folder : std::filesystem::absolute(folder);
    // Without a provider there is nobody to tell yet, and none is built for it;
    // ConfigureLeaderboards makes the same call later.
    if (boardsProvider_) boardsProvider_->CloudFolderChanged();
    OnCloudFolderChanged.Raise();
}

void GameServices::SetCloudFolder(const std::filesystem::path& folder) {
    Timed timed;
    // An empty choice stored in the preferences would read as no choice at all in CloudFolder.
    if (folder.empty()) return;
    Prefs::SetString(CLOUD_PREF, std::filesystem::absolute(folder).string());
    Prefs::Save();
    // CloudFolder looks at the override first, so the player's choice would have no effect while
    // one remained.
    cloudOverride_.clear();
    boards().CloudFolderChanged();
    OnCloudFolderChanged.Raise();
}

void GameServices::ResetCloudFolder() {
    Timed timed;
    Prefs::DeleteKey(CLOUD_PREF);
    Prefs::Save();
    boards().CloudFolderChanged();
    OnCloudFolderChanged.Raise();
}

// ---- Leaderboards ----------------------------------------------------------------

void GameServices::ConfigureLeaderboards(std::vector<LeaderboardConfig> boards) {
    Timed timed;
    // The new list is in place before the provider is told. The parameter hides the function
    // boards(), hence the qualified call below.
    boards_ = std::move(boards);
    // What the other devices left in the cloud folder joins the boards now.
    GameServices::boards().CloudFolderChanged();
}

// Of two boards with the same name the first is found. The pointer leads into boards_, so it must
// not be kept past the next ConfigureLeaderboards.
const LeaderboardConfig* GameServices::Board(const std::string& name) {
    for (const LeaderboardConfig& b : boards_)
        if (b.name == name) return &b;
    return nullptr;
}

void GameServices::ReportScore(std::int64_t value, const std::string& leaderboardName) {
    Timed timed;
    if (!IsInitialized()) {
        Log::Warning("game services: a score for " + leaderboardName + " was reported while signed out");
        return;
    }
    const LeaderboardConfig* board = Board(leaderboardName);
    if (!board) {
        Log::Warning("game services: no leaderboard named " + leaderboardName);
        return;
    }
    // The provider is given the board's store id, not the game's name for it, and the player
    // signed in at the time of this call.
    boards().Report(board->id, player_, value);
}

void GameServices::LoadScores(const std::string& leaderboardName, int top, std::function<void(const BoardView&)> done) {
    LoadScoresFor(leaderboardName, top, player_, std::move(done));
}

void GameServices::LoadScoresFor(const std::string& leaderboardName, int top, const std::string& player,
                                 std::function<void(const BoardView&)> done) {
    Timed timed;
    const LeaderboardConfig* board = Board(leaderboardName);
    if (!board) {
        // The error also goes through the queue, so the caller's callback never runs inside its
        // own call.
        Complete([done, leaderboardName] {
            BoardView view;
            view.board = leaderboardName;
            view.error = "no leaderboard named " + leaderboardName;
            Untimed game;
            done(view);
        });
        return;
    }
    boards().Load(board->id, top, player, [done, leaderboardName](const BoardView& loaded) {
        // The provider was asked by store id; the copy lets the view carry the name the game used.
        BoardView view = loaded;
        view.board = leaderboardName;
        Untimed game;
        done(view);
    });
}

void GameServices::ShowLeaderboardUI() {
    Timed timed;
    if (!IsInitialized()) {
        Log::Warning("game services: the leaderboards need a signed-in player");
        return;
    }
    LeaderboardScreen::Open();
}

// ---- Saved games -------------------------------------------------------------------

void GameServices::OpenWithManualConflictResolution(const std::string& name, bool prefetchDataOnConflict,
                                                    ConflictResolver resolver, OpenCallback done) {
    Timed timed;
    if (!IsInitialized()) {
        // Signed out, the provider is not reached and the resolver is never called. The sign-in
        // test is made at the time of the call, not when the answer is delivered.
        Complete([done] {
            Untimed game;
            if (done) done(nullptr, NOT_SIGNED_IN);
        });
        return;
    }
    savedGameProvider().Open(name, prefetchDataOnConflict, std::move(resolver), std::move(done));
}

void GameServices::ReadSavedGameData(SavedGameHandle game, ReadCallback done) {
    Timed timed;
    if (!IsInitialized()) {
        // The caller's own handle comes back with the error and empty data.
        Complete([done, game] {
            Untimed untimed;
            if (done) done(game, {}, NOT_SIGNED_IN);
        });
        return;
    }
    savedGameProvider().Read(std::move(game), std::move(done));
}

void GameServices::WriteSavedGameData(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info,
                                      WriteCallback done) {
    Timed timed;
    if (!IsInitialized()) {
        // The data is not kept for a later sign-in; the caller gets its handle back with the error
        // and has to write again.
        Complete([done, game] {
            Untimed untimed;
            if (done) done(game, NOT_SIGNED_IN);
        });
        return;
    }
    savedGameProvider().Write(std::move(game), std::move(data), info, std::move(done));
}

void GameServices::ShowSelectSavedGameUI(const ChooserRequest& request, SelectCallback done) {
    Timed timed;
    if (!IsInitialized()) {
        Complete([done] {
            Untimed game;
            if (done) done(nullptr, NOT_SIGNED_IN);
        });
        return;
    }
    savedGameProvider().ShowChooser(request, std::move(done));
}

}  // namespace wl::gameservices
