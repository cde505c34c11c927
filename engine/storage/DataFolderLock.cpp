/*
 * The constructor creates and opens the folder, then asks for an exclusive flock on that
 * descriptor. Only success stores it in fd_, so the destructor closes just a descriptor that holds
 * the lock.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace wl {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = "could not open " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    int result = 0;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        // close may overwrite errno, so the reason is kept first; EWOULDBLOCK means another open
        // descriptor has the lock.
        const int err = errno;
        ::close(fd);
        heldByAnother_ = err == EWOULDBLOCK;
        problem_ = heldByAnother_ ? folder.string() + " is in use by another game"
                                  : "could not lock " + folder.string() + ": " + std::strerror(err);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor of the folder releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace wl
