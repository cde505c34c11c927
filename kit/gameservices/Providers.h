#pragma once
// What stands behind the game services: who signs the player in, where
// leaderboard reports go and where saved games are kept. GameServices owns
// one of each and may be given others (the scripted ones in tests, the cloud
// folder's saved games). A provider completes every operation through
// GameServices::Complete, never inside the call, so the game always hears
// back in a later frame on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/gameservices/SavedGame.h"

namespace wl::gameservices {

enum class SignInMode {
    Interactive,  // the player asked: a dialog may be shown
    Managed,      // the kit decides: no dialog, only a remembered profile
};

struct SignInResult {
    bool succeeded = false;
    std::string player;
    std::string error;
};

class SignInProvider {
public:
    virtual ~SignInProvider() = default;
    virtual void SignIn(SignInMode mode, std::function<void(const SignInResult&)> done) = 0;
    // Once a frame on the main thread.
    virtual void Update() {}
};

// One player's line on a board.
struct BoardEntry {
    int rank = 0;  // 1 for the best; players with equal bests share a rank
    std::string player;
    std::int64_t value = 0;
};

struct BoardView {
    std::string board;
    std::vector<BoardEntry> top;
    // The signed-in player's own best and rank, when they have one on this board.
    std::optional<BoardEntry> own;
    std::string error;  // empty when the board could be read
};

class LeaderboardProvider {
public:
    virtual ~LeaderboardProvider() = default;
    // `board` is the board's id (see GameServices::ConfigureLeaderboards).
    virtual void Report(const std::string& board, const std::string& player, std::int64_t value) = 0;
    virtual void Load(const std::string& board, int top, const std::string& player,
                      std::function<void(const BoardView&)> done) = 0;
    // The cloud folder changed (or was set at start): merge what other devices left there.
    virtual void CloudFolderChanged() {}
    // Every report handed in is stored before this returns (at quit).
    virtual void Flush() {}
    virtual void Update() {}
};

class SavedGameProvider {
public:
    virtual ~SavedGameProvider() = default;
    virtual void Open(const std::string& name, bool prefetchDataOnConflict, ConflictResolver resolver,
                      OpenCallback done) = 0;
    virtual void Read(SavedGameHandle game, ReadCallback done) = 0;
    virtual void Write(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info, WriteCallback done) = 0;
    virtual void ShowChooser(const ChooserRequest& request, SelectCallback done) = 0;
    virtual void Flush() {}
    virtual void Update() {}
};

}  // namespace wl::gameservices
