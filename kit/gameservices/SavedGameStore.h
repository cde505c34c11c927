#pragma once
// The saved games of one player on one device, as files in the cloud folder:
// <cloud>/saved-games/<player>/<name>.wlsave, with the names encoded by
// SavedGameFile. Every file is written with the atomic replace, so a killed
// game leaves each one old or new, never torn.
//
// Conflicts. Two computers sharing the folder through a sync tool may both
// write one saved game before either sees the other's. The store finds such
// versions when the game is opened:
// - the conflict copies sync tools leave beside the file;
// - a version another computer wrote beside (not on top of) the one this
//   device last wrote or opened, which a tool that keeps only the last writer
//   leaves in the file's place. The device keeps its own copy of that version
//   in its data folder (<local>/<player>/<name>.wlsave) to tell.
// A write that finds another computer's version where the one it opened was
// leaves that version as a conflict copy first. Settling a conflict keeps the
// chosen version as the file and every other one beside it
// ("<file>.kept-<time>"), the newest KEPT_VERSIONS of them. A file that is not a whole saved
// game (cut short, still being synced, too large, anything else) is moved
// aside as "<file>.corrupt-<time>" and reported, never used; so is a folder
// in the file's place. A link in place of the player's folder (or of the
// saved-games folder) is refused: nothing is read or written through it.
//
// Every operation works on the files alone and returns what it found, so it
// runs on a worker thread; none logs or touches the game's state. Opening
// also clears the temporaries a killed write left in the player's folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/gameservices/SavedGameFile.h"

namespace wl::gameservices {

struct DeviceIdentity {
    std::string id;
    std::string name;
};

// One version of a saved game as read from a file.
struct SavedGameVersion {
    enum class Where { Cloud, ConflictCopy, ThisDevice };
    Where where = Where::Cloud;
    std::filesystem::path file;
    SavedGameMetadata metadata;
    std::string payload;
    // The file as it was read, so a version kept aside stays byte for byte.
    std::string raw;
};

struct OpenFindings {
    // The saved game in the cloud folder; none when it has no file yet (or
    // only damaged ones), which opens a new saved game.
    std::optional<SavedGameVersion> current;
    // Versions in conflict with it, in the order the resolver is to see them.
    std::vector<SavedGameVersion> conflicts;
    // Conflict copies of versions the saved game already grew from: Settle
    // keeps them aside without asking.
    std::vector<std::filesystem::path> settled;
    // Damaged files moved aside and other findings, as log lines.
    std::vector<std::string> problems;
};

// The outcome of writing or settling: the saved game's metadata as it now is
// in the cloud folder, or the error.
struct StoreResult {
    std::optional<SavedGameMetadata> metadata;
    std::string error;
    std::vector<std::string> problems;
};

class SavedGameStore {
public:
    // The versions kept beside a saved game ("<file>.kept-<time>", and the
    // sync tools' copies put aside) stay this many, the newest; older ones go.
    static constexpr std::size_t KEPT_VERSIONS = 5;

    SavedGameStore(std::filesystem::path cloudFolder, std::filesystem::path localFolder, std::string player,
                   DeviceIdentity device);

    // Empty when the player's name cannot be encoded (then every operation fails).
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path FileOf(const std::string& name) const;

    // Reads the saved game and everything in conflict with it.
    OpenFindings Open(const std::string& name) const;
    // Keeps version `winner` of `found` (0 the current file, 1.. its
    // conflicts in order) as the saved game and every other one beside it.
    // Without conflicts it only notes the current file as seen by this
    // device. The result's metadata is what the file now holds (none for a
    // new saved game).
    StoreResult Settle(const std::string& name, const OpenFindings& found, std::size_t winner,
                       std::int64_t nowMs) const;
    // Replaces the saved game with `payload`. `opened` is the version the
    // caller opened (nullopt: it opened a new saved game): when the file
    // holds another version now, that one is left as a conflict copy.
    StoreResult Write(const std::string& name, const std::optional<SavedGameMetadata>& opened,
                      const std::string& payload, std::int64_t playedMs, std::int64_t nowMs) const;
    // The player's saved games, newest first; damaged files are left out (and alone).
    std::vector<SavedGameMetadata> List() const;
    // Moves the saved game aside as "<file>.deleted-<time>"; empty or the error.
    std::string Delete(const std::string& name) const;

    // The lineage of a version written on top of `parent`.
    static std::vector<std::string> LineageAfter(const SavedGameMetadata& parent);
    // At most LINEAGE_LENGTH of `ids` (newest first, as lineage lists them),
    // in their order: every device's newest version, then the newest others.
    // A device writes on top of its own last version, which it keeps beside
    // (and every older game reads the lineage as ids too): so however many
    // uploads another computer made since, a device's own last version is
    // still in the lineage, and switching computers is no conflict.
    static std::vector<std::string> TrimLineage(const std::vector<std::string>& ids);

private:
    std::filesystem::path LocalCopyOf(const std::string& name) const;
    // The file's version, or nullopt; a damaged file is moved aside into problems.
    std::optional<SavedGameVersion> ReadVersion(const std::filesystem::path& file, SavedGameVersion::Where where,
                                                std::vector<std::string>& problems, bool moveDamagedAside) const;

    std::filesystem::path cloud_;
    std::filesystem::path local_;
    std::filesystem::path folder_;
    std::filesystem::path localFolder_;
    std::string player_;
    DeviceIdentity device_;
};

}  // namespace wl::gameservices
