/*
 * Serves the leaderboards from a local database and copies each new report to the cloud folder.
 * Public calls gather what they need from GameServices first and then queue a job; the job uses
 * the database in Shared, which it keeps alive through its shared_ptr. Results and log lines
 * return to the main thread through Complete. Each job calls Ready first, and when a database call
 * fails it tries Rebuild, repeating the call once if that worked.
 */
#include "kit/gameservices/DeviceLeaderboards.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/storage/Application.h"
#include "kit/gameservices/DeviceBoardFiles.h"
#include "kit/gameservices/GameServices.h"

namespace wl::gameservices {
namespace {
// The worker never logs itself: the game's log belongs to the main thread.
void LogLater(LogType type, std::string message) {
    GameServices::Complete([type, message = std::move(message)] { Log::Write(type, "game services: " + message); });
}

// Says nothing when a merge added no reports and met no problems, so routine merges leave no trace
// in the log.
void LogMerge(const DeviceBoardFiles::MergeResult& merged, const std::filesystem::path& folder) {
    for (const std::string& problem : merged.problems) LogLater(LogType::Warning, problem);
    if (merged.badLines > 0)
        LogLater(LogType::Warning, std::to_string(merged.badLines) + " lines of the leaderboard files in " +
                                       folder.string() + " are no reports; they were skipped");
    if (merged.added > 0)
        LogLater(LogType::Info, "merged " + std::to_string(merged.added) + " reports from " +
                                    std::to_string(merged.files) + " leaderboard files in " + folder.string());
}
}  // namespace

// Only sets the path; the database is opened by the first job that calls Ready.
DeviceLeaderboards::DeviceLeaderboards() : shared_(std::make_shared<Shared>()) {
    shared_->database = Application::persistentDataPath() / DATABASE;
}

// Opens the database at most once. After a failure, `tried` makes later calls return false without
// logging again, and openError stays for Load to pass on.
bool DeviceLeaderboards::Shared::Ready() {
    if (store.isOpen()) return true;
    if (tried) return false;
    tried = true;
    std::string notice;
    if (!store.Open(database, &openError, &notice)) {
        LogLater(LogType::Error, openError + "; the leaderboards are not kept this session");
        return false;
    }
    if (!notice.empty()) LogLater(LogType::Warning, notice);
    return true;
}

// Returns true only if the database was damaged and has been started again and refilled, which
// tells the caller that a retry makes sense. With an undamaged database it returns false at once,
// and the caller's own error stands.
bool DeviceLeaderboards::Shared::Rebuild(const std::filesystem::path& cloudFolder,
                                         const std::set<std::string>& boards) {
    if (!store.damaged()) return false;
    std::string error, notice;
    const bool opened = store.StartAgain(&error, &notice);
    if (!notice.empty()) LogLater(LogType::Warning, notice + " from the leaderboard files in " + cloudFolder.string());
    if (!opened) {
        openError = error;
        LogLater(LogType::Error, error + "; the leaderboards are not kept this session");
        return false;
    }
    LogMerge(DeviceBoardFiles::MergeFolder(cloudFolder, store, boards), cloudFolder);
    return true;
}

// Called while the job is being set up, so the worker gets a copy of the ids and does not read the
// configuration itself.
std::set<std::string> DeviceLeaderboards::BoardIds() {
    std::set<std::string> ids;
    for (const LeaderboardConfig& b : GameServices::leaderboards()) ids.insert(b.id);
    return ids;
}

// The database comes first because it returns the record whose line goes into the cloud file. If
// it cannot store the report, nothing is appended.
void DeviceLeaderboards::Report(const std::string& board, const std::string& player, std::int64_t value) {
    const std::string device = GameServices::DeviceId();
    const std::filesystem::path file = DeviceBoardFiles::FileOf(GameServices::CloudFolder(), device, player);
    // Taken at the call, so a report that waits in the queue or is stored on the second try keeps
    // the time it was made.
    const std::int64_t timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    GameServices::RunInBackground([s = shared_, board, player, value, device, file, timeMs,
                                   folder = GameServices::CloudFolder(), boards = BoardIds()] {
        if (!s->Ready()) return;
        std::string error;
        auto record = s->store.Report(device, player, board, value, timeMs, &error);
        if (!record && s->Rebuild(folder, boards)) record = s->store.Report(device, player, board, value, timeMs, &error);
        if (!record) {
            LogLater(LogType::Error, "a report to " + board + " could not be stored: " + error);
            return;
        }
        // A failed append does not undo the report: it stays in the database, and the failure is
        // passed to GameServices on the main thread.
        const bool shared = DeviceBoardFiles::Append(file, DeviceBoardFiles::Line(*record), &error);
        GameServices::Complete([shared, problem = "game services: a report to " + board + " is kept on this device only: " + error] {
            if (shared)
                GameServices::CloudFolderWorked();
            else
                GameServices::CloudFolderFailed(problem);
        });
    });
}

// `done` is called without a check, so it must hold a function. It also runs on failure, with the
// reason in view.error.
void DeviceLeaderboards::Load(const std::string& board, int top, const std::string& player,
                              std::function<void(const BoardView&)> done) {
    GameServices::RunInBackground([s = shared_, board, top, player, done, folder = GameServices::CloudFolder(),
                                   boards = BoardIds()] {
        BoardView view;
        if (s->Ready()) {
            view = s->store.Read(board, top, player);
            if (!view.error.empty() && s->Rebuild(folder, boards)) view = s->store.Read(board, top, player);
        } else {
            // With no open database the view carries only the board's name and the error kept from
            // the failed opening.
            view.board = board;
            view.error = s->openError;
        }
        GameServices::Complete([done, view] { done(view); });
    });
}

// Merges the new folder's files into the database already in use. The merge is logged here unless
// Rebuild succeeds, as that logs a merge of its own.
void DeviceLeaderboards::CloudFolderChanged() {
    const std::filesystem::path folder = GameServices::CloudFolder();
    GameServices::RunInBackground([s = shared_, folder, boards = BoardIds()] {
        if (!s->Ready()) return;
        const DeviceBoardFiles::MergeResult merged = DeviceBoardFiles::MergeFolder(folder, s->store, boards);
        // A damaged database is rebuilt whole, and the merge's failures were its damage.
        if (!s->Rebuild(folder, boards)) LogMerge(merged, folder);
    });
}

}  // namespace wl::gameservices
