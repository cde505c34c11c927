#include "game/services/SavedGameManager.h"

#include <ctime>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"
#include "game/economy/EconomyManager.h"
#include "game/run/GameManager.h"
#include "game/services/LeaderboardManager.h"
#include "kit/economy/EconomyState.h"
#include "kit/economy/FileDataLayer.h"
#include "kit/economy/StateSerializer.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/SavedGameFile.h"

namespace wl {

using gameservices::ConflictResolution;
using gameservices::GameServices;
using gameservices::SavedGame;
using gameservices::SavedGameData;
using gameservices::SavedGameHandle;

namespace {

// Lower than any real time, so a cloud save wins against it even with a time of 0.
constexpr std::int64_t NO_PROGRESS = std::numeric_limits<std::int64_t>::min();

// Cloud times, sync notes and file times are all compared in this unit, whole milliseconds since
// the epoch.
std::int64_t Ms(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::string Text(const SavedGameData& data) { return std::string(data.begin(), data.end()); }
SavedGameData Bytes(const std::string& s) { return SavedGameData(s.begin(), s.end()); }

// The player's name is part of the key, so one player's note is not matched against another's
// cloud copy after a change of sign-in.
std::string SyncKey() {
    return std::string(SavedGameManager::SYNC_PREF_PREFIX) +
           gameservices::SavedGameFile::EncodeName(GameServices::PlayerName());
}

// "crc32 size time": the bytes last exchanged with the cloud and the time of
// the progress they hold.
struct SyncNote {
    std::uint32_t crc = 0;
    std::size_t size = 0;
    std::int64_t timeMs = 0;
    // Stays false when no note could be read; Matches then fails instead of comparing the zeros
    // above.
    bool valid = false;
};

SyncNote ReadNote() {
    SyncNote n;
    const std::string text = Prefs::GetString(SyncKey());
    unsigned long long crc = 0, size = 0;
    long long time = 0;
    // All three numbers are required: "12 34" yields two and leaves the note invalid. They are
    // scanned into wide types that fit the format and narrowed afterwards.
    if (std::sscanf(text.c_str(), "%llu %llu %lld", &crc, &size, &time) == 3) {
        n.crc = static_cast<std::uint32_t>(crc);
        n.size = static_cast<std::size_t>(size);
        n.timeMs = time;
        n.valid = true;
    }
    return n;
}

// The cheap size test comes first, so the checksum is computed only for bytes of equal length.
bool Matches(const SyncNote& n, const std::string& bytes) {
    return n.valid && n.size == bytes.size() && n.crc == gameservices::SavedGameFile::Crc32(bytes);
}

std::optional<std::string> ReadLocal() {
    const std::filesystem::path file = economy::FileDataLayer::DefaultPath();
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing still goes on to
    // ReadAll.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
    return AtomicFile::ReadAll(file, nullptr, economy::StateSerializer::MAX_BYTES);
}

// When the local file last changed by play, in ms; NO_PROGRESS for none.
std::int64_t LocalProgressTime(const std::optional<std::string>& local) {
    if (!local || local->empty()) return NO_PROGRESS;
    if (EconomyManager::catalog) {
        std::string why;
        const auto state = economy::StateSerializer::Deserialize(*local, *EconomyManager::catalog, &why);
        // A damaged file, or a new player's untouched start, holds nothing to lose.
        if (!state || *state == economy::EconomyState::Initial(*EconomyManager::catalog)) return NO_PROGRESS;
    }
    if (const auto recorded = economy::StateSerializer::ProgressTime(*local)) return *recorded;
    const SyncNote note = ReadNote();
    if (Matches(note, *local)) return note.timeMs;
    // A save from before progress times were kept, never exchanged since:
    // its time is unknown, so any cloud copy counts as newer (and the local
    // file is kept beside it).
    return 0;
}

// When the cloud copy's progress was made: its own record, or for a copy
// from before progress times were kept, when it was written.
std::int64_t CloudProgressTime(const std::string& cloud, const SavedGameHandle& game) {
    if (const auto recorded = economy::StateSerializer::ProgressTime(cloud)) return *recorded;
    return game ? Ms(game->modificationDate) : 0;
}

// "<file>.<what>-YYYYMMDD-HHMMSS", with "-N" when taken.
std::filesystem::path Beside(const std::filesystem::path& file, const char* what) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += std::string(".") + what + "-" + stamp;
    std::filesystem::path free = base;
    std::error_code ec;
    // A second copy within the same second gets "-1", the next "-2". Each try starts again from
    // base, so the suffixes do not pile up, and a dangling link counts as a taken name.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(free, ec)); ++n) {
        free = base;
        free += "-" + std::to_string(n);
    }
    return free;
}

}  // namespace

void SavedGameManager::ResetStatics() {
    Instance = nullptr;
    mSavedGame.reset();
    timePlayed = std::chrono::milliseconds(0);
    uploadRequests = 0;
    downloadRequests = 0;
    OnUploadRequested.Clear();
    OnCloudCopyApplied.Clear();
    downloading_ = false;
    downloadAgain_ = false;
    // No played time is negative, so until a sync has set this, Upload cannot take the played time
    // for already sent.
    syncedPlayed_ = std::chrono::milliseconds(-1);
}

// InvokeRepeating and CancelInvoke find the method by this text, so a new name has to be changed
// here and in those calls together.
const InvocableTable* SavedGameManager::Invocables() const {
    static const InvocableTable table =
        InvocableTable::Of<SavedGameManager>({{"TimeIncrement", &SavedGameManager::TimeIncrement}});
    return &table;
}

void SavedGameManager::OnCreate() {
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
    ClearStaleTemporaries();
    GameServices::Install(Engine::Get());
    OpenSavedGame();
}

void SavedGameManager::ClearStaleTemporaries() {
    const std::filesystem::path data = Application::persistentDataPath();
    std::vector<std::filesystem::path> folders{data, Prefs::FilePath().parent_path()};
    // The device's own copies of the saved games, one folder per player.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(data / "saved-games", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
    int removed = 0;
    for (const auto& folder : folders) removed += AtomicFile::RemoveStaleTemporaries(folder, true);
    if (removed > 0) Log::Info("Cleared " + std::to_string(removed) + " temporary files that killed saves left");
}

void SavedGameManager::OnEnable() {
    // Keeps a duplicate from subscribing. The folder handler is static and is therefore added
    // without an object.
    if (Instance != this) return;
    GameManager::OnStartGame.Add(this, &SavedGameManager::OnRunStarted);
    GameManager::OnEndGame.Add(this, &SavedGameManager::OnRunEnded);
    GameServices::OnCloudFolderChanged.Add(&SavedGameManager::OnCloudFolderChanged);
}

void SavedGameManager::OnDisable() {
    // Relies on running before OnDestroy clears Instance; in the other order the handlers would
    // stay subscribed.
    if (Instance != this) return;
    GameManager::OnStartGame.Remove(this, &SavedGameManager::OnRunStarted);
    GameManager::OnEndGame.Remove(this, &SavedGameManager::OnRunEnded);
    GameServices::OnCloudFolderChanged.Remove(&SavedGameManager::OnCloudFolderChanged);
    CancelInvoke("TimeIncrement");
}

void SavedGameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SavedGameManager::OnRunStarted() {
    // Cancelled first, so two starts without an end between them do not leave two timers counting
    // the same time twice.
    CancelInvoke("TimeIncrement");
    InvokeRepeating("TimeIncrement", TIME_INCREMENT_SECONDS, TIME_INCREMENT_SECONDS);
}

void SavedGameManager::OnRunEnded() { CancelInvoke("TimeIncrement"); }

// Adds a full interval per tick, so the part left over when a run ends is not counted: a run of
// two and a half intervals adds two. The cast drops fractions, so the sum is exact only for an
// interval of whole seconds.
void SavedGameManager::TimeIncrement() {
    timePlayed += std::chrono::seconds(static_cast<int>(TIME_INCREMENT_SECONDS));
}

void SavedGameManager::OnApplicationQuit() {
    if (Instance != this) return;
    // A download still under way is finished first: what it finds decides
    // whether the last upload may replace the cloud copy (while it runs,
    // uploads wait).
    if (downloading_) GameServices::FinishAll();
    EconomyManager::Save();
    SaveToOnlineDatabase();
    // The upload is written before the game goes, and its completion notes
    // what the cloud now holds, so the next start knows it went up.
    GameServices::FinishAll();
}

// The old handle is dropped with the old folder. During a download ReadDefaultSavedGame would turn
// the request away, so it is remembered and EndDownload carries it out.
void SavedGameManager::OnCloudFolderChanged() {
    mSavedGame.reset();
    if (downloading_) downloadAgain_ = true;
    else if (GameServices::IsInitialized()) ReadDefaultSavedGame();
}

// ---- Opening ----------------------------------------------------------------------

void SavedGameManager::OpenSavedGame(gameservices::OpenCallback callback) {
    // Returns without calling the callback, so a caller that has set downloading_ must have made
    // this check itself, or the flag would stay set.
    if (!GameServices::IsInitialized()) return;
    // A call without a callback gets the default one, which keeps the handle and reads the data as
    // well.
    GameServices::OpenWithManualConflictResolution(SAVED_GAME_NAME, true, &SavedGameManager::ConflictResolutionFunction,
                                                   callback ? std::move(callback)
                                                            : gameservices::OpenCallback(&OpenSavedGameDefaultCallback));
}

ConflictResolution SavedGameManager::ConflictResolutionFunction(const SavedGame& base, const SavedGameData&,
                                                                const SavedGame& remote, const SavedGameData&) {
    // Goes by date alone, without looking at the data. Equal dates keep the base.
    return base.modificationDate >= remote.modificationDate ? ConflictResolution::UseBase
                                                            : ConflictResolution::UseRemote;
}

// Both failing ways out end the download; otherwise downloading_ would stay set and later saves
// would not go up.
void SavedGameManager::OpenSavedGameDefaultCallback(SavedGameHandle game, const std::string& error) {
    if (!error.empty()) {
        EndDownload();
        Log::Error("Open saved game failed with error: " + error);
        return;
    }
    if (!game) {
        EndDownload();
        return;
    }
    Log::Info("Saved game opened successfully!");
    mSavedGame = game;
    // Counting goes on from the cloud's total, which replaces the count held so far.
    timePlayed = game->totalTimePlayed;
    ReadSavedGame(mSavedGame);
}

// ---- Reading ----------------------------------------------------------------------

void SavedGameManager::ReadDefaultSavedGame() {
    // Counted before the guard, so requests that are turned down are included.
    ++downloadRequests;
    // A second sign-in while a download runs asks nothing more.
    if (!GameServices::IsInitialized() || downloading_) return;
    downloading_ = true;
    // A sign-in may be another player's, and the cloud may have moved on
    // since the last open: the saved game is opened afresh.
    mSavedGame.reset();
    // The handle is null here, which sends ReadSavedGame to its opening branch; the default
    // callback then calls it again with the opened game.
    ReadSavedGame(mSavedGame);
}

// Works in up to two passes: a null or closed game is opened first and the data is read from the
// callback; only an open game is read at once.
void SavedGameManager::ReadSavedGame(SavedGameHandle game) {
    if (!game) {
        Log::Info("Cannot read. Saved game was null.");
        OpenSavedGame();
        return;
    }
    if (!game->isOpen) {
        Log::Info("You must open the saved game before reading its data.");
        // Reads directly instead of going through the default callback, so timePlayed keeps its
        // current count.
        OpenSavedGame([](SavedGameHandle opened, const std::string& error) {
            if (!opened || !error.empty()) {
                EndDownload();
                return;
            }
            mSavedGame = opened;
            GameServices::ReadSavedGameData(opened, &SavedGameManager::OnSavedGameRead);
        });
        return;
    }
    GameServices::ReadSavedGameData(game, &SavedGameManager::OnSavedGameRead);
}

void SavedGameManager::OnSavedGameRead(SavedGameHandle game, const SavedGameData& data, const std::string& error) {
    // Cleared before the result is applied, so a save set off by reloading the economy is not
    // turned away by SaveToOnlineDatabase.
    downloading_ = false;
    ApplyDownload(game, data, error);
    EndDownload();
}

void SavedGameManager::EndDownload() {
    downloading_ = false;
    // The cloud folder changed while the download ran: the new one's turn.
    if (!downloadAgain_) return;
    // Cleared before the restart, so any number of folder changes during one download lead to a
    // single further one.
    downloadAgain_ = false;
    ReadDefaultSavedGame();
}

void SavedGameManager::ApplyDownload(SavedGameHandle game, const SavedGameData& data, const std::string& error) {
    if (!error.empty()) {
        Log::Warning("Reading the saved game failed: " + error);
        return;
    }
    const std::filesystem::path file = economy::FileDataLayer::DefaultPath();
    const std::optional<std::string> local = ReadLocal();
    const std::string cloud = Text(data);
    syncedPlayed_ = game ? game->totalTimePlayed : std::chrono::milliseconds(0);
    // An empty cloud save never overwrites local data: the local file goes up.
    if (cloud.empty()) {
        if (local) Upload(*local, true);
        return;
    }
    const std::int64_t cloudTime = CloudProgressTime(cloud, game);
    if (local && *local == cloud) {
        NoteSynced(cloud, cloudTime);
        return;
    }
    // Outside input: it replaces nothing unless it loads as an economy.
    std::string why = "the game's catalog is not loaded";
    std::optional<economy::EconomyState> state;
    if (cloud.size() > economy::StateSerializer::MAX_BYTES)
        why = "larger than any economy file";
    else if (EconomyManager::catalog)
        state = economy::StateSerializer::Deserialize(cloud, *EconomyManager::catalog, &why);
    if (!state) {
        const std::filesystem::path aside = Beside(file, "cloud-refused");
        std::string writeError;
        const bool kept = AtomicFile::WriteAtomic(aside, cloud, &writeError);
        Log::Error("The cloud save does not load as an economy (" + why + "); " +
                   (kept ? "kept it as " + aside.string() : "could not keep it: " + writeError) +
                   " and kept the local progress");
        if (local) Upload(*local, true);
        return;
    }
    // Newer wins, as between two saved games; a tie keeps the local progress.
    const std::int64_t localTime = LocalProgressTime(local);
    if (cloudTime <= localTime) {
        Log::Info("The local progress is newer than the cloud save; uploading it");
        if (local) Upload(*local, true);
        return;
    }
    std::string writeError;
    if (local) {
        const std::filesystem::path backup = Beside(file, "replaced");
        if (!AtomicFile::WriteAtomic(backup, *local, &writeError)) {
            Log::Error("The cloud save is newer, but the local progress could not be kept aside (" + writeError +
                       "); kept the local progress");
            return;
        }
        Log::Info("The cloud save is newer than the local progress; the local file is kept as " + backup.string());
        AtomicFile::KeepNewest(file.parent_path(), [&](std::string_view name) {
            return name.starts_with(file.filename().string() + ".replaced-");
        }, KEPT_REPLACED);
    }
    if (!AtomicFile::WriteAtomic(file, cloud, &writeError)) {
        Log::Error("The cloud save could not replace the local progress: " + writeError);
        return;
    }
    NoteSynced(cloud, cloudTime);
    EconomyManager::LoadFromDisk();
    OnCloudCopyApplied.Raise();
}

// ---- Writing ----------------------------------------------------------------------

void SavedGameManager::SaveToOnlineDatabase() {
    // The count and the event come before the checks, so they also cover requests made while
    // signed out or during a download.
    ++uploadRequests;
    OnUploadRequested.Raise();
    if (!GameServices::IsInitialized()) return;
    // Until the sign-in's download has compared the cloud copy with the local
    // progress, nothing goes up: it would replace a newer cloud copy unseen.
    if (downloading_) return;
    if (const auto local = ReadLocal()) Upload(*local);
}

// Empty bytes are not sent. With matching bytes and 60000 ms both synced and played, nothing goes
// up; one more tick of play makes the times differ and the same bytes are sent. Without a handle
// the call also goes on, and WriteSavedGame opens the game.
void SavedGameManager::Upload(const std::string& bytes, bool evenIfSynced) {
    if (bytes.empty()) return;
    // A save that only wrote again what the cloud holds (the reload after a
    // download) sends nothing; new played time alone still goes up.
    if (!evenIfSynced && Matches(ReadNote(), bytes) && syncedPlayed_ == timePlayed && mSavedGame) return;
    WriteSavedGame(mSavedGame, Bytes(bytes));
}

void SavedGameManager::WriteSavedGame(SavedGameHandle game, SavedGameData data) {
    gameservices::SavedGameInfoUpdate info;
    info.playedTime = timePlayed;
    // The data is not written on this path. The open's default callback reads the cloud copy, and
    // ApplyDownload then decides whether the local file goes up.
    if (!game) {
        Log::Info("Cannot Write. Saved game was null");
        OpenSavedGame();
        return;
    }
    // Holds its own copies of the bytes and the played time, since timePlayed may move on before
    // the write ends. Noting the later value would mark play as synced that was not sent. A failed
    // write leaves the old note, so the next save is not skipped on its account.
    auto done = [bytes = Text(data), played = timePlayed](SavedGameHandle written, const std::string& error) {
        OnSavedGameUpdated(written, error);
        if (!error.empty() || !written) return;
        NoteSynced(bytes, Ms(written->modificationDate));
        syncedPlayed_ = played;
    };
    if (!game->isOpen) {
        Log::Info("You must open the saved game before writing to it.");
        // Data, info and callback are captured by value because the open may finish after this
        // method has returned.
        OpenSavedGame([data, info, done](SavedGameHandle opened, const std::string& error) {
            if (!opened || !error.empty()) return;
            mSavedGame = opened;
            GameServices::WriteSavedGameData(opened, data, info, done);
        });
        return;
    }
    GameServices::WriteSavedGameData(game, std::move(data), info, done);
}

// The write's result is not acted on: the next save uploads again.
void SavedGameManager::OnSavedGameUpdated(SavedGameHandle, const std::string&) {}

// Must keep the order and the blanks ReadNote scans for. The key is built from the player name at
// the time of the call.
void SavedGameManager::NoteSynced(const std::string& bytes, std::int64_t timeMs) {
    Prefs::SetString(SyncKey(), std::to_string(gameservices::SavedGameFile::Crc32(bytes)) + " " +
                                    std::to_string(bytes.size()) + " " + std::to_string(timeMs));
    // Written with the preferences' next save (at quit too), not inside this
    // frame: a note lost to a kill costs only an upload the next start makes
    // again, as the progress's own time is in the save.
}

// ---- The chooser --------------------------------------------------------------------

void SavedGameManager::ShowSavedGameUI() {
    if (!GameServices::IsInitialized()) {
        LeaderboardManager::ShowLogInPopup("cloud saves");
        return;
    }
    gameservices::ChooserRequest request;
    request.title = CHOOSER_TITLE;
    request.maxDisplayed = MAX_SHOWN;
    request.allowCreate = false;
    request.allowDelete = true;
    GameServices::ShowSelectSavedGameUI(request, [](SavedGameHandle game, const std::string& error) {
        if (!error.empty()) {
            Log::Error("Saved game chooser failed: " + error);
            return;
        }
        // No error and no game: nothing was selected, so the current handle stays.
        if (!game) return;
        Log::Info("You selected saved game: " + game->name);
        mSavedGame = game;
        OpenSavedGame();
    });
}

}  // namespace wl
