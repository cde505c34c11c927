#pragma once
// The calls by which the game changes files on disk (make a folder, open,
// write, close, fsync, rename, open and fsync the folder). Every writer goes
// through here, so a test can make the disk fail at any single one of them, or
// stay full from one of them on, and check that no save is lost.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "engine/base/Statics.h"

namespace wl {

class DiskCalls {
public:
    enum class Call { MakeFolder, Open, Write, Close, Sync, Rename, OpenFolder, SyncFolder };
    static const char* NameOf(Call call);

    // Each behaves as its POSIX namesake: -1 with errno set on failure.
    static int Open(const std::filesystem::path& file, int flags, mode_t mode);
    static ssize_t Write(int fd, const void* data, std::size_t size);
    // The descriptor is released even when the close reports a failure.
    static int Close(int fd);
    static int Sync(int fd);
    static int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    static int OpenFolder(const std::filesystem::path& folder);
    static int SyncFolder(int fd);
    // create_directories; false with the reason in ec.
    static bool MakeFolders(const std::filesystem::path& folder, std::error_code& ec);

    // A failing disk, for tests: the call numbered `at` (counting from 1 since
    // the fault was armed) fails with `error` (ENOSPC, EIO, EACCES...), and so
    // does every later one when `lasting` (a disk that stays full).
    struct Fault {
        long at = 1;
        int error = 0;
        bool lasting = false;
    };
    static void Arm(Fault fault);
    static void Disarm();
    // Calls made since the fault was armed or disarmed, failed ones included.
    static long calls() { return calls_; }
    // What the calls were, in order, for tests that walk them one by one: the
    // file or folder named (empty for the calls on an open descriptor).
    static inline std::function<void(Call, const std::filesystem::path&)> onCall;

    // Stands in for write(2), so tests can force short writes or EINTR. Empty
    // means the real write(2).
    static inline std::function<ssize_t(int fd, const void* data, std::size_t size)> writeHook;

    WL_STATICS_RESET(DiskCalls);

private:
    // Counts the call; true with errno set when it is to fail.
    static bool Fails(Call call, const std::filesystem::path& path = {});

    static inline std::optional<Fault> fault_;
    static inline long calls_ = 0;
};

}  // namespace wl
