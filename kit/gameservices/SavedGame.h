#pragma once
// A saved game as the game services hand it out: its name, whether it is
// open, when it was last written and the total played time recorded with it,
// plus the storage's own facts (a version number and the device that wrote
// it). Handles are shared and immutable: an operation that changes a saved
// game completes with a new handle.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wl::gameservices {

using SavedGameData = std::vector<std::uint8_t>;

struct SavedGame {
    std::string name;
    bool isOpen = false;
    std::chrono::system_clock::time_point modificationDate{};
    std::chrono::milliseconds totalTimePlayed{0};
    std::uint64_t version = 0;
    std::string device;
    // Where the storage keeps it; the game never reads this.
    std::string storageKey;
};

// Null means "no saved game".
using SavedGameHandle = std::shared_ptr<const SavedGame>;

// What a write changes besides the data: the played time, when given.
// Description and cover image are not kept by this kit.
struct SavedGameInfoUpdate {
    std::optional<std::chrono::milliseconds> playedTime;
};

enum class ConflictResolution { UseBase = 0, UseRemote = 1 };

// Base is this device's version, remote the other one; with prefetching the
// data of both come along (empty otherwise).
using ConflictResolver = std::function<ConflictResolution(const SavedGame& base, const SavedGameData& baseData,
                                                          const SavedGame& remote, const SavedGameData& remoteData)>;

// An empty error means success; a failure comes with a null handle.
using OpenCallback = std::function<void(SavedGameHandle game, const std::string& error)>;
using ReadCallback = std::function<void(SavedGameHandle game, const SavedGameData& data, const std::string& error)>;
using WriteCallback = std::function<void(SavedGameHandle game, const std::string& error)>;
// A chosen saved game, or null with an empty error when the chooser was closed without a choice.
using SelectCallback = std::function<void(SavedGameHandle game, const std::string& error)>;

struct ChooserRequest {
    std::string title;
    int maxDisplayed = 3;
    bool allowCreate = false;
    bool allowDelete = true;
};

}  // namespace wl::gameservices
