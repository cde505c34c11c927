/*
 * Replaces files so that a reader finds either the old contents or the new, never a half-written
 * mix, and looks after what such saving leaves behind. WriteAtomic fills a temporary in the
 * target's folder, syncs it if asked, renames it over the target and then syncs the folder. A
 * crash in between can strand a temporary, which RemoveStaleTemporaries recognises by the name
 * TemporaryFor gave it. KeepNewest and MoveAside thin out and set aside older files, and ReadAll
 * reads one back under a size limit.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <vector>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/storage/DiskCalls.h"

namespace wl {
namespace {

std::string Failure(const char* verb, const std::filesystem::path& file, std::string_view reason) {
    std::string message = std::string("could not ") + verb + " " + file.string() + ": ";
    message += reason;
    return message;
}

// Always returns false, so a caller can report and leave in one statement; a null error drops the
// message.
bool Fail(std::string* error, const std::filesystem::path& file, std::string_view reason) {
    if (error) *error = Failure("write", file, reason);
    return false;
}

// Returns 0 or the errno of the failure.
int WriteFully(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = DiskCalls::Write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A regular file that takes nothing is as good as full; retrying would spin.
        if (n == 0) return ENOSPC;
        // A write may take only part of the data, so the loop carries on from the first byte not
        // yet taken.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Repeats a sync that a signal interrupted and returns 0 or the errno. The call is a parameter so
// that files and folders share the loop.
int SyncFd(int fd, int (*sync)(int)) {
    while (sync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// The pid keeps processes apart and the atomic counter keeps calls within one process apart. The
// result, such as save.tmp-4321-7, must stay in the form TemporaryPid parses, or stranded files
// are no longer found.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    return temporary;
}

bool Saved() {
    AtomicFile::NoteSaved();
    return true;
}

}  // namespace

// In the browser the saves' folder is in memory until the page copies it to
// IndexedDB, which it does after every save.
void AtomicFile::NoteSaved() {
#ifdef __EMSCRIPTEN__
    // The hook is optional: a page that defines none is simply not told.
    EM_ASM({
        if (Module.wakelineSaved) Module.wakelineSaved();
    });
#endif
}

bool AtomicFile::WriteAtomic(const std::filesystem::path& file, std::string_view contents,
                             std::string* error, Flush flush) {
    const bool toDisk = flush == Flush::ToDisk;
    std::filesystem::path folder = file.parent_path();
    // A bare file name has no parent path, so the current folder stands in for it.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!DiskCalls::MakeFolders(folder, ec)) return Fail(error, file, ec.message());

    // The temporary sits beside the target because a rename cannot cross file systems.
    const std::filesystem::path temporary = TemporaryFor(file);
    // O_EXCL refuses a name that already exists, so this never writes into another writer's
    // temporary.
    int fd = DiskCalls::Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, file, std::strerror(errno));

    int failure = WriteFully(fd, contents);
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // new name on an incomplete file.
    if (failure == 0 && toDisk) failure = SyncFd(fd, &DiskCalls::Sync);
    // After a successful fsync the data is on disk; an EINTR from close still
    // released the descriptor (Linux), so only other errors count.
    if (DiskCalls::Close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure == 0 && DiskCalls::Rename(temporary, file) != 0) failure = errno;
    // Up to here the target has not been touched, so removing the temporary leaves the old
    // contents as they were.
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return Fail(error, file, std::strerror(failure));
    }

    // Without a flush the replacement is still atomic for other processes, but a power cut may
    // lose it.
    if (!toDisk) return Saved();
    // Without this the rename itself may not survive a power cut.
    int folderFd = DiskCalls::OpenFolder(folder);
    // From here on a false result no longer means the old contents remain: the rename has already
    // happened.
    if (folderFd < 0) return Fail(error, file, std::string("folder not synced: ") + std::strerror(errno));
    failure = SyncFd(folderFd, &DiskCalls::SyncFolder);
    ::close(folderFd);
    // Some file systems cannot sync a folder at all; the rename is as durable as they allow.
    if (failure != 0 && failure != EINVAL) {
        return Fail(error, file, std::string("folder not synced: ") + std::strerror(failure));
    }
    return Saved();
}

namespace {
// The pid of a temporary's name "<file>.tmp-<pid>-<n>"; none for any other name.
std::optional<long> TemporaryPid(std::string_view name) {
    // The last marker counts, since the file's own name may contain the same text. A marker at the
    // very start is refused because no file name precedes it.
    const auto at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const std::string_view rest = name.substr(at + 5);
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    // Only digits may surround the first dash, so a second dash also rules the name out: 4321-7
    // passes, 4321-7-1 does not.
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return std::nullopt;
    // Nine digits fit a long of any size, so stol below cannot throw for range.
    if (dash > 9) return std::nullopt;
    return std::stol(std::string(rest.substr(0, dash)));
}
}  // namespace

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder, bool thisMachineOnly) {
    namespace fs = std::filesystem;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    // An error while listing ends the loop quietly, and the count so far is returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto pid = TemporaryPid(name);
        // A temporary with our own pid may belong to a write still in progress in this process.
        if (!pid || *pid == ::getpid()) continue;
        std::error_code statError;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (!fs::is_regular_file(it->symlink_status(statError))) continue;
        const auto written = fs::last_write_time(it->path(), statError);
        // The file may have been renamed or removed since it was listed.
        if (statError) continue;
        const bool old = now - written > std::chrono::seconds(STALE_TEMPORARY_SECONDS);
        // Signal 0 delivers nothing and only asks whether the process exists; ESRCH means it does
        // not. A pid from another machine says nothing here, so a folder shared between machines
        // has to rely on age alone.
        const bool ownerGone = thisMachineOnly && *pid > 0 && ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
        if (!old && !ownerGone) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

void AtomicFile::KeepNewest(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                            std::size_t keep) {
    namespace fs = std::filesystem;
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        if (!matches(it->path().filename().string()) || !fs::is_regular_file(it->symlink_status(statError))) continue;
        const auto written = fs::last_write_time(it->path(), statError);
        if (!statError) found.emplace_back(written, it->path());
    }
    if (found.size() <= keep) return;
    // Newest first; equal times fall back to the path, which keeps the order definite. With keep =
    // 3 and five matches, the last two are deleted.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a > b; });
    for (std::size_t i = keep; i < found.size(); ++i) ::unlink(found[i].second.c_str());
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& file, std::error_code& ec) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += ".corrupt-";
    base += stamp;
    std::filesystem::path aside = base;
    // A rename would replace an existing file, so -1, -2 and so on are tried until a name is free.
    // Not following links makes a dangling one count as taken.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = base;
        aside += "-";
        aside += std::to_string(n);
    }
    if (DiskCalls::Rename(file, aside) != 0) {
        ec = std::error_code(errno, std::generic_category());
        return {};
    }
    // The search for a free name can leave "not found" in ec, which must not look like a failure.
    ec.clear();
    return aside;
}

std::optional<std::string> AtomicFile::ReadAll(const std::filesystem::path& file, std::string* error,
                                               std::uintmax_t maxBytes, ReadFailure* failure) {
    // Reset first, so that a success reads as None; error is written only on failure.
    if (failure) *failure = ReadFailure::None;
    auto fail = [&](std::string_view reason, ReadFailure kind) -> std::optional<std::string> {
        if (error) *error = Failure("read", file, reason);
        if (failure) *failure = kind;
        return std::nullopt;
    };
    auto tooLarge = [&] {
        return fail("larger than the " + std::to_string(maxBytes) + " bytes it can be", ReadFailure::TooLarge);
    };
    // Non-blocking so that opening a FIFO in the file's place cannot hang the game.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno), ReadFailure::Unreadable);
    struct stat info {};
    // Asking the open descriptor, not the path, ensures that the file checked is the one read.
    if (::fstat(fd, &info) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(std::strerror(err), ReadFailure::Unreadable);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file", ReadFailure::Unreadable);
    }
    // Refuses an oversized file before reading any of it.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string contents;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err), ReadFailure::Unreadable);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

}  // namespace wl
