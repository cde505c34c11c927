#pragma once
// Game services whose every outcome a test chooses up front: whether sign-in
// succeeds and as whom, how opening a saved game ends (an error, nothing, a
// conflict between two versions, empty data), what reads, writes and the
// chooser answer. It records what the game asked for: sign-ins, reports,
// opens, reads, writes, the chooser's requests. Each answer comes in a
// later frame, as from the real services.
//
//   auto& kit = ScriptedGameServices::Install();
//   kit.signInFails = true;
//   ... GameServices::Initialize(); step a frame: UserLoginFailed is raised.
//
// Saved games are kept by name in `saved` (data and metadata); an open with
// a `conflict` scripted hands the resolver the two versions first and keeps
// the one it picks.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/gameservices/Providers.h"

namespace wl::gameservices {

class ScriptedGameServices {
public:
    // Replaces the sign-in, leaderboard and saved-game providers of
    // GameServices with scripted ones sharing the returned script (alive
    // until GameServices is reset or given other providers).
    static ScriptedGameServices& Install();

    // ---- Sign-in ----
    bool signInFails = false;
    std::string signInError = "scripted sign-in failure";
    std::string player = "Tester";
    // Frames a sign-in takes beyond the first.
    int signInExtraFrames = 0;
    int signIns = 0;
    int interactiveSignIns = 0;
    int managedSignIns = 0;

    // ---- Leaderboards ----
    struct Report {
        std::string board;  // the board's id
        std::string player;
        std::int64_t value;
    };
    std::vector<Report> reports;
    // What Load answers (rank, player, value rows); empty boards by default.
    std::map<std::string, BoardView> boards;
    int leaderboardLoads = 0;

    // ---- Saved games ----
    struct Stored {
        SavedGame meta;
        SavedGameData data;
    };
    std::map<std::string, Stored> saved;
    // Open fails with this error when not empty.
    std::string openError;
    // Open completes with neither a saved game nor an error.
    bool openReturnsNothing = false;
    // An open of `name` meets two versions: the resolver is called with
    // these (data prefetched when asked), and the chosen one is kept.
    struct Conflict {
        SavedGame base;
        SavedGameData baseData;
        SavedGame remote;
        SavedGameData remoteData;
    };
    std::optional<Conflict> conflict;
    // What the resolver chose at the last conflict.
    std::optional<ConflictResolution> resolved;
    // Reads fail with this error when not empty; `readsEmpty` answers no bytes.
    std::string readError;
    bool readsEmpty = false;
    std::string writeError;
    // The chooser: an error, a pick (a name in `saved`) or a close without a choice.
    std::string chooserError;
    std::optional<std::string> chooserPick;
    std::optional<ChooserRequest> lastChooser;
    int opens = 0;
    int reads = 0;
    int writes = 0;
    std::vector<SavedGameData> written;
    std::vector<SavedGameInfoUpdate> writtenInfo;

private:
    ScriptedGameServices() = default;
    friend struct ScriptedParts;
};

}  // namespace wl::gameservices
