/*
 * Puts a check, Fails, ahead of the disk-changing calls: it counts the call, reports it to onCall
 * and decides whether the armed fault strikes. If it does, the wrapper returns a failure with the
 * fault's error and leaves the disk alone, except that Close still closes. Otherwise the real call
 * runs, or writeHook for a write. The mutex guards the count and the fault, not the system calls
 * themselves.
 */
#include "engine/storage/DiskCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace wl {
namespace {
// Saved games are written from a worker thread while the main thread saves
// the economy; the count and the armed fault are shared by both.
std::mutex faultMutex;
}  // namespace

const char* DiskCalls::NameOf(Call call) {
    switch (call) {
        case Call::MakeFolder: return "mkdir";
        case Call::Open: return "open";
        case Call::Write: return "write";
        case Call::Close: return "close";
        case Call::Sync: return "fsync";
        case Call::Rename: return "rename";
        case Call::OpenFolder: return "open folder";
        case Call::SyncFolder: return "fsync folder";
    }
    return "?";
}

void DiskCalls::Arm(Fault fault) {
    const std::lock_guard lock(faultMutex);
    fault_ = fault;
    calls_ = 0;
}

void DiskCalls::Disarm() {
    const std::lock_guard lock(faultMutex);
    fault_.reset();
    calls_ = 0;
}

bool DiskCalls::Fails(Call call, const std::filesystem::path& path) {
    const std::lock_guard lock(faultMutex);
    ++calls_;
    // Runs with faultMutex held, and that mutex is not recursive, so the callback must not arm,
    // disarm or make another of these calls.
    if (onCall) onCall(call, path);
    // With at = 3, calls 1 and 2 pass and call 3 fails; call 4 passes again unless the fault is
    // lasting.
    if (!fault_ || calls_ < fault_->at || (calls_ > fault_->at && !fault_->lasting)) return false;
    errno = fault_->error;
    return true;
}

int DiskCalls::Open(const std::filesystem::path& file, int flags, mode_t mode) {
    if (Fails(Call::Open, file)) return -1;
    return ::open(file.c_str(), flags, mode);
}

ssize_t DiskCalls::Write(int fd, const void* data, std::size_t size) {
    if (Fails(Call::Write)) return -1;
    if (writeHook) return writeHook(fd, data, size);
    return ::write(fd, data, size);
}

int DiskCalls::Close(int fd) {
    // A failing close (NFS reports a full disk there) still frees the descriptor.
    const bool fails = Fails(Call::Close);
    // The real close may overwrite errno, so the armed error is kept here and restored below.
    const int error = errno;
    const int result = ::close(fd);
    if (!fails) return result;
    errno = error;
    return -1;
}

int DiskCalls::Sync(int fd) {
    if (Fails(Call::Sync)) return -1;
    return ::fsync(fd);
}

int DiskCalls::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // onCall is given the destination, not the source.
    if (Fails(Call::Rename, to)) return -1;
    return ::rename(from.c_str(), to.c_str());
}

int DiskCalls::OpenFolder(const std::filesystem::path& folder) {
    if (Fails(Call::OpenFolder, folder)) return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int DiskCalls::SyncFolder(int fd) {
    if (Fails(Call::SyncFolder)) return -1;
    return ::fsync(fd);
}

bool DiskCalls::MakeFolders(const std::filesystem::path& folder, std::error_code& ec) {
    ec.clear();
    // Only a folder that is missing costs a call: the usual save finds it there.
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (Fails(Call::MakeFolder, folder)) {
        ec = std::error_code(errno, std::generic_category());
        return false;
    }
    std::filesystem::create_directories(folder, ec);
    return !ec;
}

void DiskCalls::ResetStatics() {
    const std::lock_guard lock(faultMutex);
    fault_.reset();
    calls_ = 0;
    onCall = nullptr;
    writeHook = nullptr;
}

}  // namespace wl
