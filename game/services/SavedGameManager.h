#pragma once
// The cloud saved game "Saved_Game": the local economy file byte for byte,
// with the played time, kept by the game services for the signed-in player.
// After every completed economy save and at quit the local file is uploaded;
// after every sign-in (and when the cloud folder changes) the cloud copy is
// opened, its conflicts settled by the newer modification time (a tie keeps
// the base), and read.
//
// A download never simply replaces the local progress: the cloud copy takes
// the local file's place only when it is newer than the last local progress,
// and only when it loads as an economy; otherwise the local file is uploaded.
// A local file that is replaced is kept beside it
// (economy-data.replaced-<time>, the newest KEPT_REPLACED of them), a cloud
// copy that does not load is kept beside it too
// (economy-data.cloud-refused-<time>) and reported, and empty data never
// replaces anything. "The last local progress" is the progress
// time the save records (StateSerializer's "progress", written when the
// state changed, so a file that only came from the cloud carries the time
// of the progress it holds, made wherever it was made); a new player's
// untouched start counts as no progress at all. The device also notes the
// bytes it last exchanged with the cloud and their time (written when an
// upload completes, at quit too), so it does not send them again, and a save
// from before progress times were kept takes its time from that note.
//
// The played time grows by a minute for every whole minute of a run; the
// menus add nothing.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "kit/gameservices/SavedGame.h"

namespace wl {

class SavedGameManager : public Component {
public:
    static constexpr const char* SAVED_GAME_NAME = "Saved_Game";
    static constexpr const char* CHOOSER_TITLE = "Saved Games";
    static constexpr int MAX_SHOWN = 3;
    static constexpr float TIME_INCREMENT_SECONDS = 60;
    // Preference keys, one per player, of the bytes last exchanged with the cloud.
    static constexpr const char* SYNC_PREF_PREFIX = "saved-game-synced-";
    // The local files a download replaced stay this many, the newest.
    static constexpr std::size_t KEPT_REPLACED = 5;

    static inline SavedGameManager* Instance = nullptr;
    static inline gameservices::SavedGameHandle mSavedGame;
    static inline std::chrono::milliseconds timePlayed{0};

    // Every upload asked for (signed in or not), for the economy's tests.
    static inline int uploadRequests = 0;
    static inline Event<> OnUploadRequested;
    // The cloud copy replaced the local economy (it was re-read already).
    static inline Event<> OnCloudCopyApplied;

    // Uploads the local economy file as the cloud saved game.
    static void SaveToOnlineDatabase();
    static void OpenSavedGame(gameservices::OpenCallback callback = nullptr);
    static gameservices::ConflictResolution ConflictResolutionFunction(const gameservices::SavedGame& base,
                                                                       const gameservices::SavedGameData& baseData,
                                                                       const gameservices::SavedGame& remote,
                                                                       const gameservices::SavedGameData& remoteData);
    static void OpenSavedGameDefaultCallback(gameservices::SavedGameHandle game, const std::string& error);
    // After a sign-in (LeaderboardManager calls it): opens the saved game afresh and reads it.
    static void ReadDefaultSavedGame();
    // Every download asked for, for the sign-in's tests.
    static inline int downloadRequests = 0;
    static void ReadSavedGame(gameservices::SavedGameHandle game);
    static void OnSavedGameRead(gameservices::SavedGameHandle game, const gameservices::SavedGameData& data,
                                const std::string& error);
    static void WriteSavedGame(gameservices::SavedGameHandle game, gameservices::SavedGameData data);
    static void OnSavedGameUpdated(gameservices::SavedGameHandle game, const std::string& error);
    // The chooser, or the log-in prompt when signed out.
    static void ShowSavedGameUI();
    // A download (open and read) is under way.
    static bool downloading() { return downloading_; }

    void TimeIncrement();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    const InvocableTable* Invocables() const override;

    WL_STATICS_RESET(SavedGameManager);

private:
    void OnRunStarted();
    void OnRunEnded();
    static void OnCloudFolderChanged();
    // At start: the temporaries killed writes left in the data and settings
    // folders (this machine's alone, and one game's while it holds the data
    // folder) are cleared.
    static void ClearStaleTemporaries();
    // Uploads `bytes` (the local file) unless they are what was last
    // exchanged with the cloud, or even then when the cloud holds other bytes.
    static void Upload(const std::string& bytes, bool evenIfSynced = false);
    static void NoteSynced(const std::string& bytes, std::int64_t timeMs);

    static void ApplyDownload(gameservices::SavedGameHandle game, const gameservices::SavedGameData& data,
                              const std::string& error);
    static void EndDownload();

    static inline bool downloading_ = false;
    static inline bool downloadAgain_ = false;
    // The played time of the last upload or download.
    static inline std::chrono::milliseconds syncedPlayed_{-1};
};

}  // namespace wl
