/*
 * Answers saved-game calls by passing each one between the calling thread, the background worker
 * and the main thread. File work runs in RunInBackground jobs that hold their own copy of the
 * store, while resolvers, callbacks and log lines run through GameServices::Complete. The two
 * sides share known_, guarded by knownMutex_: Open fills in the entry for a key, Write replaces
 * it, and Read answers from it without touching a file. Open must therefore have finished for a
 * key before Read or Write accepts a handle with that key.
 */
#include "kit/gameservices/CloudSavedGames.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/storage/Application.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/SavedGameChooser.h"

namespace wl::gameservices {
namespace {

constexpr const char* LOCAL_FOLDER = "saved-games";

// The buffer starts zeroed and the call is told of one byte less, so the text stays terminated
// even if the system cuts a long name. Gives an empty string on failure and at most 64 bytes
// otherwise.
std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    std::string host(name);
    if (host.size() > 64) host.resize(64);
    return host;
}

SavedGameData Bytes(const std::string& s) { return SavedGameData(s.begin(), s.end()); }

void LogProblems(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) Log::Warning("saved games: " + p);
}

// One version in words for the log. The time is in whole seconds since the clock's epoch, and a
// version without a device shows "?".
std::string Describe(const SavedGame& g) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(g.modificationDate.time_since_epoch());
    return "version " + std::to_string(g.version) + " of " + (g.device.empty() ? "?" : g.device) + " (modified " +
           std::to_string(seconds.count()) + ")";
}

}  // namespace

// Handles handed out earlier keep their keys but no longer find an entry, so Read and Write refuse
// them until the game is opened again.
void CloudSavedGames::ResetStatics() {
    const std::lock_guard lock(knownMutex_);
    known_.clear();
}

// Seconds to whole milliseconds, dropping the rest: 12.3456 becomes 12345.
std::int64_t CloudSavedGames::NowMs() { return static_cast<std::int64_t>(WallClock::Now() * 1000.0); }

// Built from the player, device and folder at the time of the call. Operations call it before
// queuing their job, so a change of player while the job waits does not redirect it.
SavedGameStore CloudSavedGames::CurrentStore() {
    return SavedGameStore(GameServices::CloudFolder(), Application::persistentDataPath() / LOCAL_FOLDER,
                          GameServices::PlayerName(), DeviceIdentity{GameServices::DeviceId(), HostName()});
}

// Folder and name joined by a newline: folder "/c/p" and name "slot1" give "/c/p\nslot1". StoreOf
// takes this apart again, so both must change together.
std::string CloudSavedGames::KeyOf(const SavedGameStore& store, const std::string& name) {
    return store.folder().string() + "\n" + name;
}

std::optional<std::pair<SavedGameStore, std::string>> CloudSavedGames::StoreOf(const std::string& key) {
    // Cuts at the last newline, so a folder path may contain one but a saved game's name must not.
    const auto cut = key.rfind('\n');
    if (cut == std::string::npos) return std::nullopt;
    // Written where it was opened, by the player it was opened for: a
    // handle from before the cloud folder or the player changed is none.
    SavedGameStore store = CurrentStore();
    if (store.folder().empty() || store.folder().string() != key.substr(0, cut)) return std::nullopt;
    return std::make_pair(store, key.substr(cut + 1));
}

// Makes a new handle from the metadata on every call. The key is stored as given, and `open`
// decides whether Read and Write will take the handle.
SavedGameHandle CloudSavedGames::HandleOf(const SavedGameMetadata& m, bool open, const std::string& key) {
    auto g = std::make_shared<SavedGame>();
    g->name = m.name;
    g->isOpen = open;
    // The clock counts nanoseconds and ends in 2262; a later time read from a
    // cloud file (another computer's clock, a damaged or forged file) is the
    // clock's last, so it stays later than any true time rather than wrapping.
    using Clock = std::chrono::system_clock;
    // The cast to milliseconds cuts toward zero, so both limits still fit when they are turned
    // back into the clock's finer ticks.
    constexpr std::int64_t lastMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::max().time_since_epoch()).count();
    constexpr std::int64_t firstMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::time_point::min().time_since_epoch()).count();
    // The clamp has to come before the conversion, because the conversion multiplies the value and
    // is where it would overflow.
    g->modificationDate = Clock::time_point(std::chrono::milliseconds(std::clamp(m.modifiedMs, firstMs, lastMs)));
    g->totalTimePlayed = std::chrono::milliseconds(m.playedMs);
    g->version = static_cast<std::uint64_t>(m.version);
    g->device = m.deviceName.empty() ? m.device : m.deviceName;
    g->storageKey = key;
    return g;
}

// Runs in four steps: the worker reads the versions, the main thread lets the resolver choose, the
// worker settles the choice on disk, and the main thread calls `done`. `found` is shared by the
// steps, so the payloads are read once and the pointers into it stay valid. `now` is taken once,
// at the call.
void CloudSavedGames::Open(const std::string& name, bool prefetch, ConflictResolver resolver, OpenCallback done) {
    const SavedGameStore store = CurrentStore();
    const std::string key = KeyOf(store, name);
    const std::int64_t now = NowMs();
    GameServices::RunInBackground([store, name, key, now, prefetch, resolver, done] {
        auto found = std::make_shared<OpenFindings>(store.Open(name));
        GameServices::Complete([store, name, key, now, prefetch, resolver, done, found] {
            LogProblems(found->problems);
            // Each version in conflict meets the winner so far.
            std::size_t winner = 0;
            // `winner` is 0 for the current version and i + 1 for conflicts[i]. With no current
            // version there is nothing to compare and it stays 0.
            if (found->current) {
                const SavedGameVersion* kept = &*found->current;
                // With current A and conflicts B and C: if B beats A, winner becomes 1 and C then
                // meets B; if C loses, winner is still 1.
                for (std::size_t i = 0; i < found->conflicts.size(); ++i) {
                    const SavedGameVersion& other = found->conflicts[i];
                    // This device's own version is the base, the other one the remote.
                    const bool mineIsOther = other.where == SavedGameVersion::Where::ThisDevice;
                    const SavedGameVersion& base = mineIsOther ? other : *kept;
                    const SavedGameVersion& remote = mineIsOther ? *kept : other;
                    const SavedGameHandle b = HandleOf(base.metadata, false, key);
                    const SavedGameHandle r = HandleOf(remote.metadata, false, key);
                    // Without prefetch the resolver gets empty data and has only the handles to go
                    // by. Without a resolver the base is kept, which is this device's version when
                    // the other one is this device's.
                    const ConflictResolution pick =
                        resolver ? resolver(*b, prefetch ? Bytes(base.payload) : SavedGameData{}, *r,
                                            prefetch ? Bytes(remote.payload) : SavedGameData{})
                                 : ConflictResolution::UseBase;
                    // Translates base or remote back into kept or other. If the other is this
                    // device's, it is the base, so UseBase makes it win (false != true) and
                    // UseRemote does not (true != true). If it is not, UseRemote makes it win.
                    const bool otherWins = (pick == ConflictResolution::UseRemote) != mineIsOther;
                    Log::Info("saved games: " + name + " met a version in conflict; kept " +
                              Describe(otherWins ? (mineIsOther ? *b : *r) : (mineIsOther ? *r : *b)) +
                              ", the other stays beside it");
                    if (otherWins) {
                        winner = i + 1;
                        kept = &other;
                    }
                }
            }
            // Settling works on files, so it goes back to the worker. Updating known_ there as
            // well keeps it in step with the writes queued before and after.
            GameServices::RunInBackground([store, name, key, now, done, found, winner] {
                StoreResult settled = store.Settle(name, *found, winner, now);
                std::string payload;
                // Remembers the winner's payload beside the metadata Settle returned, so a later
                // Read gives the data that was chosen. After an error neither branch runs and any
                // earlier entry stays.
                if (settled.error.empty() && settled.metadata) {
                    payload = winner == 0 ? found->current->payload : found->conflicts[winner - 1].payload;
                    const std::lock_guard lock(knownMutex_);
                    known_[key] = Known{settled.metadata, payload};
                } else if (settled.error.empty()) {
                    const std::lock_guard lock(knownMutex_);
                    // A new saved game gets an entry without metadata or data: Read then gives
                    // empty data, and Write is accepted with no version to build on.
                    known_[key] = Known{};
                }
                GameServices::Complete([name, key, done, settled] {
                    LogProblems(settled.problems);
                    if (!settled.error.empty()) {
                        Log::Error("saved games: could not open " + name + ": " + settled.error);
                        if (done) done(nullptr, settled.error);
                        return;
                    }
                    // A new game has no metadata yet, so its handle carries the name and the
                    // defaults for the rest.
                    SavedGameMetadata m;
                    m.name = name;
                    if (settled.metadata) m = *settled.metadata;
                    if (done) done(HandleOf(m, true, key), "");
                });
            });
        });
    });
}

// Copies the payload under the lock at the time of the call, so a write whose job has not run yet
// is not in it. Even a refusal is delivered through Complete, never from inside this call.
void CloudSavedGames::Read(SavedGameHandle game, ReadCallback done) {
    std::string error;
    std::string payload;
    if (!game) {
        error = "no saved game to read";
    } else {
        const std::lock_guard lock(knownMutex_);
        const auto it = known_.find(game->storageKey);
        if (!game->isOpen || it == known_.end())
            error = "the saved game is not open";
        else
            payload = it->second.payload;
    }
    GameServices::Complete([game, done, error, data = Bytes(payload)] {
        if (done) done(game, error.empty() ? data : SavedGameData{}, error);
    });
}

// Checks the handle on the calling thread and leaves the file work to a job. A refusal reaches
// `done` with the handle that was passed in.
void CloudSavedGames::Write(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info, WriteCallback done) {
    // Takes the locals by reference, as it is only called before Write returns; the completion it
    // queues copies what it needs.
    auto fail = [&](std::string error) {
        GameServices::Complete([game, done, error] {
            if (done) done(game, error);
        });
    };
    if (!game || !game->isOpen) return fail("the saved game is not open");
    {
        const std::lock_guard lock(knownMutex_);
        if (!known_.contains(game->storageKey)) return fail("the saved game is not open");
    }
    const auto where = StoreOf(game->storageKey);
    if (!where) return fail("the saved game was opened for another player or cloud folder");
    // Without a new played time the total in the handle is carried over, so leaving it out does
    // not reset it.
    const std::int64_t played = info.playedTime ? info.playedTime->count() : game->totalTimePlayed.count();
    const std::int64_t now = NowMs();
    const std::string key = game->storageKey;
    GameServices::RunInBackground([store = where->first, name = where->second, key, payload = std::string(data.begin(), data.end()),
                                   played, now, done, game] {
        std::optional<SavedGameMetadata> opened;
        {
            const std::lock_guard lock(knownMutex_);
            // Looked up when the job runs, not when Write was called: of two writes made in one
            // frame, the second builds on the metadata the first has just stored.
            opened = known_[key].metadata;
        }
        // The lock is not held during the disk write, so a Read on the main thread does not wait
        // for it.
        StoreResult written = store.Write(name, opened, payload, played, now);
        // Metadata is the sign of success. A failed write leaves the entry alone, so the next
        // write starts from the same version.
        if (written.metadata) {
            const std::lock_guard lock(knownMutex_);
            known_[key] = Known{written.metadata, payload};
        }
        GameServices::Complete([written, done, game, key, name] {
            LogProblems(written.problems);
            // After a failure the caller gets its own handle back, still open. After success it
            // gets a new one with the version and time just written.
            if (!written.metadata) {
                GameServices::CloudFolderFailed("saved games: could not write " + name + ": " + written.error);
                if (done) done(game, written.error);
                return;
            }
            GameServices::CloudFolderWorked();
            if (done) done(HandleOf(*written.metadata, true, key), "");
        });
    });
}

// The worker lists the games and the main thread opens the chooser with that list, so files
// changed after the listing are not reflected in it.
void CloudSavedGames::ShowChooser(const ChooserRequest& request, SelectCallback done) {
    const SavedGameStore store = CurrentStore();
    GameServices::RunInBackground([store, request, done] {
        auto games = std::make_shared<std::vector<SavedGameMetadata>>(store.List());
        GameServices::Complete([store, request, done, games] { SavedGameChooser::Open(request, store, *games, done); });
    });
}

}  // namespace wl::gameservices
