#pragma once
// Whole-file reads and crash-safe whole-file replaces for save data: after a
// crash or power cut the file holds either the old or the new contents, never a mix.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>


namespace wl {

class AtomicFile {
public:
    // Whether WriteAtomic waits for the disk. Saves always do; benchmarks that
    // measure the rest of a save skip it.
    enum class Flush { ToDisk, Skip };

    // Writes contents to a temporary file (every call through DiskCalls) next to `file`, flushes it to disk,
    // renames it over `file` and flushes the folder. Creates missing parent
    // folders. On failure the previous file is untouched, the temporary is
    // removed, *error reads "could not write <path>: <reason>" and the result is false.
    // Only when the last step (flushing the folder) fails are the new contents
    // already in place; the result is false then too, as they may not survive a power cut.
    static bool WriteAtomic(const std::filesystem::path& file, std::string_view contents,
                            std::string* error = nullptr, Flush flush = Flush::ToDisk);

    // Renames a damaged file to "<file>.corrupt-<YYYYMMDD-HHMMSS>" (with "-N"
    // added when that exists), never replacing an earlier one. Returns the new
    // path, or an empty one with the reason in ec.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec);

    // Why ReadAll gave nothing: the file could not be read (missing, no
    // permission, a folder, an I/O error), or it holds more than the caller
    // would ever write into it, which is damage.
    enum class ReadFailure { None, Unreadable, TooLarge };

    // The whole file, or nullopt with "could not read <path>: <reason>" in
    // *error. Only regular files are read (a FIFO would block the game). A
    // file of more than maxBytes is not read at all.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file, std::string* error = nullptr,
                                              std::uintmax_t maxBytes = UINTMAX_MAX,
                                              ReadFailure* failure = nullptr);

    // Temporaries WriteAtomic left behind in `folder` (a game killed or a
    // machine stopped mid-write: "<file>.tmp-<pid>-<n>"), removed when they
    // are provably out of use: older than STALE_TEMPORARY_SECONDS, or, for a
    // folder only this machine writes (`thisMachineOnly`), of a process that
    // no longer runs. Only that pattern, only in `folder` itself, never this
    // process's own. Returns how many went.
    static constexpr int STALE_TEMPORARY_SECONDS = 600;
    static int RemoveStaleTemporaries(const std::filesystem::path& folder, bool thisMachineOnly);

    // Of the files in `folder` whose names `matches`, keeps the `keep`
    // newest (by modification time, then name) and removes the rest: the
    // copies kept aside for the player stay a few, not one per event.
    static void KeepNewest(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                           std::size_t keep);

    // Files of the data folder changed. In the browser the page then copies
    // the folder to IndexedDB (WriteAtomic tells it; the writers that append
    // or keep a database tell it themselves); on the desktop, nothing.
    static void NoteSaved();

};

}  // namespace wl
