#pragma once
// The economy save as a local file (normally persistentDataPath()/economy-data),
// replaced atomically on every save. A file that cannot be read as a save is
// moved aside as economy-data.corrupt-YYYYMMDD-HHMMSS[-N], never deleted, and
// the game starts over from the initial state rather than stopping; so is one
// larger than any real save can be. A save that can be neither read nor moved
// aside is never written over. Currencies and items the catalog does not know
// are loaded around, with a warning, and kept in the file.
//
// Each save carries the time its progress was made (StateSerializer's
// "progress"), and a save of the state the file already holds writes
// nothing: the file and its time change only with the progress.
#include <filesystem>
#include <optional>
#include <string>

#include "kit/economy/DataLayer.h"

namespace wl::economy {

class FileDataLayer : public DataLayer {
public:
    explicit FileDataLayer(std::filesystem::path file);

    // Application::persistentDataPath() / "economy-data".
    static std::filesystem::path DefaultPath();

    std::optional<EconomyState> Load(const Catalog& catalog) override;
    Deferred<void> Save(const EconomyState& state) override;

    // Off, a save still replaces the file in one rename (a killed game leaves
    // the old or the new save) but skips flushing to disk, so a power cut may
    // lose it. Only for measuring the cost of the rest of a save.
    void SetFlushToDisk(bool flush) { flushToDisk_ = flush; }

    const std::filesystem::path& path() const { return file_; }

    // What the last Load found damaged, for the game to tell the player;
    // none when the save loaded, or there was none.
    struct Damage {
        // Where the damaged file was moved; empty when it could not be and
        // stays in place (saves are then refused).
        std::filesystem::path keptAs;
    };
    const std::optional<Damage>& damage() const { return damage_; }

private:
    // One warning per load for the entries a later version wrote.
    void WarnOfUnknownEntries(const EconomyState& state) const;

    std::filesystem::path file_;
    bool flushToDisk_ = true;
    // The state the file holds, as last loaded or saved; none when unknown.
    std::optional<EconomyState> onDisk_;
    std::optional<Damage> damage_;
    // Set when Load found a save it could neither read nor move aside: saving
    // would destroy it, so saves fail with this reason instead.
    std::string keepOffReason_;
};

}  // namespace wl::economy
