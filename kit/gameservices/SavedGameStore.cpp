#include "kit/gameservices/SavedGameStore.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <ctime>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"

namespace wl::gameservices {
namespace fs = std::filesystem;
namespace {

constexpr const char* SAVED_GAMES_FOLDER = "saved-games";

// Looks at the entry itself and does not follow a symbolic link, so a link with a missing target
// still counts as a taken name. The error code overload keeps a failed lookup from throwing.
bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// "<file>.<what>-YYYYMMDD-HHMMSS" (UTC), with "-N" added when taken.
fs::path FreeNameBeside(const fs::path& file, const char* what, std::int64_t nowMs) {
    // gmtime_r takes whole seconds, so names made within the same second share a stamp and the
    // counter below tells them apart.
    const std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // The suffix goes after the whole file name, extension included. With nowMs 0 and "kept",
    // "ana.wlsave" becomes "ana.wlsave.kept-19700101-000000", then the same with "-1" if that is
    // taken. The name no longer ends in the saved game extension.
    fs::path base = file;
    base += std::string(".") + what + "-" + stamp;
    fs::path free = base;
    for (int n = 1; Exists(free); ++n) {
        free = base;
        free += "-" + std::to_string(n);
    }
    return free;
}

// The player's folder and the saved-games folder around it are the game's
// own, but others write the cloud folder too: one that is a link is refused,
// so nothing is ever read or written wherever it leads. Empty when neither is.
std::string LinkProblem(const fs::path& folder) {
    std::error_code ec;
    for (const fs::path& f : {folder.parent_path(), folder})
        if (fs::is_symlink(fs::symlink_status(f, ec)))
            return f.string() + " is a link; saved games are not read or written through links";
    return {};
}

// True when m is the version `id` or grew from it. The version's own id has to be tested apart,
// since a lineage lists only ancestors.
bool InLineage(const SavedGameMetadata& m, const std::string& id) {
    return m.Id() == id || std::find(m.lineage.begin(), m.lineage.end(), id) != m.lineage.end();
}

// "device:version" split; none for an id of another shape.
std::optional<std::pair<std::string, std::int64_t>> Parts(const std::string& id) {
    const auto colon = id.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::int64_t version = 0;
    const char* first = id.data() + colon + 1;
    const char* last = id.data() + id.size();
    const auto [end, ec] = std::from_chars(first, last, version);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return std::make_pair(id.substr(0, colon), version);
}

}  // namespace

SavedGameStore::SavedGameStore(fs::path cloudFolder, fs::path localFolder, std::string player, DeviceIdentity device)
    : cloud_(std::move(cloudFolder)), local_(std::move(localFolder)), player_(std::move(player)),
      device_(std::move(device)) {
    // Reads the member, because the parameter has been moved from by now. With an empty key both
    // folders stay empty, FileOf then returns an empty path, and the operations test for that
    // before they touch the disk.
    const std::string key = SavedGameFile::EncodeName(player_);
    if (key.empty()) return;
    folder_ = cloud_ / SAVED_GAMES_FOLDER / key;
    localFolder_ = local_ / key;
}

fs::path SavedGameStore::FileOf(const std::string& name) const {
    const std::string file = SavedGameFile::FileNameOf(name);
    return folder_.empty() || file.empty() ? fs::path() : folder_ / file;
}

fs::path SavedGameStore::LocalCopyOf(const std::string& name) const {
    const std::string file = SavedGameFile::FileNameOf(name);
    return localFolder_.empty() || file.empty() ? fs::path() : localFolder_ / file;
}

std::vector<std::string> SavedGameStore::LineageAfter(const SavedGameMetadata& parent) {
    std::vector<std::string> ids{parent.Id()};
    ids.insert(ids.end(), parent.lineage.begin(), parent.lineage.end());
    return TrimLineage(ids);
}

std::vector<std::string> SavedGameStore::TrimLineage(const std::vector<std::string>& ids) {
    std::vector<std::string> unique;
    for (const std::string& id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    // Each device's newest version, the newest devices' first when there are more than fit.
    std::map<std::string, std::int64_t> newest;
    for (const std::string& id : unique)
        if (const auto p = Parts(id)) newest[p->first] = std::max(newest[p->first], p->second);
    std::vector<std::string> heads;
    for (const auto& [device, version] : newest) heads.push_back(device + ":" + std::to_string(version));
    std::stable_sort(heads.begin(), heads.end(),
                     [](const std::string& a, const std::string& b) { return Parts(a)->second > Parts(b)->second; });
    if (heads.size() > SavedGameFile::LINEAGE_LENGTH) heads.resize(SavedGameFile::LINEAGE_LENGTH);
    std::set<std::string> keep(heads.begin(), heads.end());
    for (const std::string& id : unique) {
        if (keep.size() >= SavedGameFile::LINEAGE_LENGTH) break;
        keep.insert(id);
    }
    std::vector<std::string> lineage;
    for (const std::string& id : unique)
        if (keep.contains(id)) lineage.push_back(id);
    return lineage;
}


std::optional<SavedGameVersion> SavedGameStore::ReadVersion(const fs::path& file, SavedGameVersion::Where where,
                                                            std::vector<std::string>& problems,
                                                            bool moveDamagedAside) const {
    if (!Exists(file)) return std::nullopt;
    std::string error;
    AtomicFile::ReadFailure failure = AtomicFile::ReadFailure::None;
    // A folder in the file's place would block every write of it: it is damage too.
    std::error_code folderError;
    const bool folder = fs::is_directory(fs::symlink_status(file, folderError));
    auto raw = folder ? std::nullopt : AtomicFile::ReadAll(file, &error, SavedGameFile::MAX_FILE_BYTES, &failure);
    std::optional<SavedGameContents> contents;
    if (raw) {
        contents = SavedGameFile::Decode(*raw, &error);
        if (contents && contents->metadata.name.empty()) contents.reset();
    } else if (folder) {
        error = "a folder in its place";
    } else if (failure != AtomicFile::ReadFailure::TooLarge) {
        // Unreadable is not damaged: it stays where it is, unused.
        problems.push_back(error);
        return std::nullopt;
    } else {
        error = "larger than any saved game";
    }
    if (contents) {
        SavedGameVersion v;
        v.where = where;
        v.file = file;
        v.metadata = std::move(contents->metadata);
        v.payload = std::move(contents->payload);
        v.raw = std::move(*raw);
        return v;
    }
    if (!moveDamagedAside) {
        problems.push_back(file.string() + " is not a whole saved game (" + error + "); left as it is");
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path aside = AtomicFile::MoveAside(file, ec);
    if (ec)
        problems.push_back(file.string() + " is not a whole saved game (" + error + ") and could not be moved aside (" +
                           ec.message() + ")");
    else
        problems.push_back(file.string() + " is not a whole saved game (" + error + "); moved it to " + aside.string());
    return std::nullopt;
}

OpenFindings SavedGameStore::Open(const std::string& name) const {
    OpenFindings found;
    const fs::path main = FileOf(name);
    if (main.empty()) {
        found.problems.push_back("no saved game can be named \"" + name + "\" for this player");
        return found;
    }
    if (std::string link = LinkProblem(folder_); !link.empty()) {
        found.problems.push_back(std::move(link));
        return found;
    }
    // Other computers write here too: only the temporaries old enough to be dead go.
    AtomicFile::RemoveStaleTemporaries(folder_, false);
    found.current = ReadVersion(main, SavedGameVersion::Where::Cloud, found.problems, true);
    if (found.current && found.current->metadata.name != name) {
        found.problems.push_back(main.string() + " holds the saved game \"" + found.current->metadata.name +
                                 "\"; moved it aside");
        std::error_code ec;
        AtomicFile::MoveAside(main, ec);
        found.current.reset();
    }

    // Conflict copies, in name order (a sync tool's names carry their time).
    std::vector<fs::path> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (SavedGameFile::IsConflictCopyOf(file, main.filename().string())) copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end());
    for (const fs::path& copy : copies) {
        auto v = ReadVersion(copy, SavedGameVersion::Where::ConflictCopy, found.problems, true);
        if (!v) continue;
        if (v->metadata.name != name) {
            found.problems.push_back(copy.string() + " holds another saved game; left as it is");
            continue;
        }
        found.conflicts.push_back(std::move(*v));
    }

    // Without a file in the cloud the first copy is the saved game.
    if (!found.current && !found.conflicts.empty()) {
        found.current = std::move(found.conflicts.front());
        found.conflicts.erase(found.conflicts.begin());
    }
    // A copy of what the file holds, or of a version it grew from, is
    // settled already (a game killed while settling leaves such): it is only
    // put aside.
    if (found.current) {
        for (auto it = found.conflicts.begin(); it != found.conflicts.end();) {
            if (InLineage(found.current->metadata, it->metadata.Id())) {
                found.settled.push_back(it->file);
                it = found.conflicts.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The version this device last wrote or opened, when another computer
    // wrote beside it rather than on top of it.
    std::vector<std::string> ownProblems;
    auto mine = ReadVersion(LocalCopyOf(name), SavedGameVersion::Where::ThisDevice, ownProblems, false);
    if (mine && found.current && !InLineage(found.current->metadata, mine->metadata.Id())) {
        const bool alreadyHere = std::any_of(found.conflicts.begin(), found.conflicts.end(), [&](const auto& c) {
            return c.metadata.Id() == mine->metadata.Id();
        });
        if (!alreadyHere) found.conflicts.push_back(std::move(*mine));
    }
    return found;
}

StoreResult SavedGameStore::Settle(const std::string& name, const OpenFindings& found, std::size_t won,
                                   std::int64_t nowMs) const {
    StoreResult result;
    const fs::path main = FileOf(name);
    if (main.empty()) {
        result.error = "no saved game can be named \"" + name + "\" for this player";
        return result;
    }
    if (result.error = LinkProblem(folder_); !result.error.empty()) return result;
    auto keepCopiesAside = [&](const std::vector<fs::path>& copies) {
        for (const fs::path& copy : copies)
            if (DiskCalls::Rename(copy, FreeNameBeside(copy, "kept", nowMs)) != 0)
                result.problems.push_back("could not keep " + copy.string() + " aside: " +
                                          std::error_code(errno, std::generic_category()).message());
        // Every version kept beside this saved game, whichever file it came from.
        const std::string stem = main.stem().string();
        const std::string kept = std::string(SavedGameFile::EXTENSION) + ".kept-";
        AtomicFile::KeepNewest(folder_, [&](std::string_view file) {
            // "<stem>.wlsave.kept-…", "<stem> (… conflicted copy …).wlsave.kept-…",
            // "<stem>.sync-conflict-….wlsave.kept-…"; never another saved game's.
            return file.size() > stem.size() && file.starts_with(stem) &&
                   (file[stem.size()] == '.' || file[stem.size()] == ' ') && file.find(kept) != std::string_view::npos;
        }, KEPT_VERSIONS);
    };
    std::string error;
    if (!found.current) return result;
    if (found.conflicts.empty()) {
        keepCopiesAside(found.settled);
        if (found.current->where == SavedGameVersion::Where::Cloud) {
            if (!AtomicFile::WriteAtomic(LocalCopyOf(name), found.current->raw, &error)) result.problems.push_back(error);
            result.metadata = found.current->metadata;
            return result;
        }
        // The only version was a sync tool's copy: it becomes the file.
    }
    // Every version in play: the current file first, then the conflicts.
    std::vector<const SavedGameVersion*> versions{&*found.current};
    for (const auto& c : found.conflicts) versions.push_back(&c);
    if (won >= versions.size()) {
        result.error = "no such version to keep";
        return result;
    }
    const SavedGameVersion& keep = *versions[won];

    // 1. Versions that live only in the file about to be replaced, or only
    // on this device, are copied beside the file first.
    for (const auto* v : versions) {
        if (v == &keep || v->where == SavedGameVersion::Where::ConflictCopy) continue;
        if (v->metadata.Id() == keep.metadata.Id()) continue;
        if (!AtomicFile::WriteAtomic(FreeNameBeside(main, "kept", nowMs), v->raw, &error)) {
            result.error = error;
            return result;
        }
    }

    // 2. The file: the winner, with every other version in its lineage, so
    // no device takes them for new conflicts. Its time stays the time of the
    // progress it holds, so later comparisons by time still compare progress.
    SavedGameMetadata merged = keep.metadata;
    std::vector<std::string> lineage{keep.metadata.Id()};
    std::int64_t newest = keep.metadata.version;
    for (const auto* v : versions) {
        newest = std::max(newest, v->metadata.version);
        if (std::find(lineage.begin(), lineage.end(), v->metadata.Id()) == lineage.end())
            lineage.push_back(v->metadata.Id());
    }
    for (const std::string& id : keep.metadata.lineage)
        if (std::find(lineage.begin(), lineage.end(), id) == lineage.end()) lineage.push_back(id);
    merged.lineage = TrimLineage(lineage);
    merged.version = newest + 1;
    merged.device = device_.id;
    merged.deviceName = device_.name;
    const std::string file = SavedGameFile::Encode(merged, keep.payload);
    if (!AtomicFile::WriteAtomic(main, file, &error)) {
        result.error = error;
        return result;
    }

    // 3. The copies sync tools left are kept beside it, under names no
    // later open takes for conflicts.
    std::vector<fs::path> copies = found.settled;
    for (const auto* v : versions)
        if (v->where == SavedGameVersion::Where::ConflictCopy) copies.push_back(v->file);
    keepCopiesAside(copies);
    // 4. This device now knows the file's version.
    if (!AtomicFile::WriteAtomic(LocalCopyOf(name), file, &error)) result.problems.push_back(error);
    result.metadata = merged;
    return result;
}

StoreResult SavedGameStore::Write(const std::string& name, const std::optional<SavedGameMetadata>& opened,
                                  const std::string& payload, std::int64_t playedMs, std::int64_t nowMs) const {
    StoreResult result;
    const fs::path main = FileOf(name);
    if (main.empty()) {
        result.error = "no saved game can be named \"" + name + "\" for this player";
        return result;
    }
    if (result.error = LinkProblem(folder_); !result.error.empty()) return result;
    if (payload.size() > SavedGameFile::MAX_PAYLOAD_BYTES) {
        result.error = "the data is larger than a saved game can hold";
        return result;
    }
    std::string error;
    auto there = ReadVersion(main, SavedGameVersion::Where::Cloud, result.problems, true);
    // Another computer wrote since this one opened: its version is left
    // beside the file, for the next open to settle.
    if (there && (!opened || there->metadata.Id() != opened->Id())) {
        const fs::path copy = main.parent_path() / SavedGameFile::ConflictCopyName(main.filename().string(), nowMs,
                                                                                    there->metadata.device);
        fs::path free = copy;
        for (int n = 2; Exists(free); ++n)
            free = main.parent_path() / (copy.stem().string() + "-" + std::to_string(n) + SavedGameFile::EXTENSION);
        if (!AtomicFile::WriteAtomic(free, there->raw, &error)) {
            result.error = error;
            return result;
        }
        result.problems.push_back(main.string() + " was written by " +
                                  (there->metadata.deviceName.empty() ? there->metadata.device
                                                                      : there->metadata.deviceName) +
                                  " since it was opened; kept that version as " + free.filename().string());
    }
    SavedGameMetadata m;
    m.name = name;
    m.version = std::max(opened ? opened->version : 0, there ? there->metadata.version : 0) + 1;
    m.device = device_.id;
    m.deviceName = device_.name;
    m.modifiedMs = nowMs;
    m.playedMs = std::max<std::int64_t>(0, playedMs);
    if (opened) m.lineage = LineageAfter(*opened);
    const std::string file = SavedGameFile::Encode(m, payload);
    if (!AtomicFile::WriteAtomic(main, file, &error)) {
        result.error = error;
        return result;
    }
    if (!AtomicFile::WriteAtomic(LocalCopyOf(name), file, &error)) result.problems.push_back(error);
    result.metadata = m;
    return result;
}

std::vector<SavedGameMetadata> SavedGameStore::List() const {
    std::vector<SavedGameMetadata> games;
    if (folder_.empty() || !LinkProblem(folder_).empty()) return games;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const auto name = SavedGameFile::NameOfFile(file);
        if (!name || SavedGameFile::FileNameOf(*name) != file) continue;
        std::vector<std::string> ignored;
        auto v = ReadVersion(it->path(), SavedGameVersion::Where::Cloud, ignored, false);
        if (v && v->metadata.name == *name) games.push_back(std::move(v->metadata));
    }
    std::sort(games.begin(), games.end(), [](const auto& a, const auto& b) {
        return a.modifiedMs != b.modifiedMs ? a.modifiedMs > b.modifiedMs : a.name < b.name;
    });
    return games;
}

std::string SavedGameStore::Delete(const std::string& name) const {
    const fs::path main = FileOf(name);
    if (main.empty()) return "no saved game can be named \"" + name + "\" for this player";
    if (std::string link = LinkProblem(folder_); !link.empty()) return link;
    if (!Exists(main)) return "there is no saved game \"" + name + "\"";
    // Kept under a name nothing lists: a deletion is the player's to take
    // back by hand, and a sync tool's to carry to the other computers.
    std::time_t now = std::time(nullptr);
    if (DiskCalls::Rename(main, FreeNameBeside(main, "deleted", static_cast<std::int64_t>(now) * 1000)) != 0)
        return "could not delete " + main.string() + ": " + std::error_code(errno, std::generic_category()).message();
    return {};
}

}  // namespace wl::gameservices
