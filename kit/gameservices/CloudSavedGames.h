#pragma once
// Saved games kept as files in the cloud folder (SavedGameStore), for the
// signed-in player. Each operation reads and writes its files on the kit's
// worker thread and completes on the main thread in a later frame; the
// resolver of an open is called on the main thread with both versions'
// data, once for each version in conflict, the winner of one meeting the
// next. Every problem it finds (damaged files moved aside, another
// computer's version kept beside) is logged.
//
// A handle is a ticket: the store always writes on top of the version this
// device last opened or wrote, so a handle from before an earlier write of
// this device is no conflict. Only another computer's version is.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/Statics.h"

#include "kit/gameservices/Providers.h"
#include "kit/gameservices/SavedGameStore.h"

namespace wl::gameservices {

class CloudSavedGames : public SavedGameProvider {
public:
    void Open(const std::string& name, bool prefetchDataOnConflict, ConflictResolver resolver,
              OpenCallback done) override;
    void Read(SavedGameHandle game, ReadCallback done) override;
    void Write(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info, WriteCallback done) override;
    void ShowChooser(const ChooserRequest& request, SelectCallback done) override;

    // The store of the signed-in player in the cloud folder of now.
    static SavedGameStore CurrentStore();
    static SavedGameHandle HandleOf(const SavedGameMetadata& metadata, bool open, const std::string& key);
    static std::int64_t NowMs();
    // The store and saved game a handle's key names.
    static std::optional<std::pair<SavedGameStore, std::string>> StoreOf(const std::string& key);
    static std::string KeyOf(const SavedGameStore& store, const std::string& name);

    WL_STATICS_RESET(CloudSavedGames);

private:
    struct Known {
        std::optional<SavedGameMetadata> metadata;  // none: a new saved game
        std::string payload;
    };
    // What this device last opened or wrote of each saved game, by key.
    // Jobs on the worker read and update it as they run, in order, so a
    // write always starts from the one before it.
    static inline std::mutex knownMutex_;
    static inline std::map<std::string, Known> known_;
};

}  // namespace wl::gameservices
