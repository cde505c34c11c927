#pragma once
// Keeps a second game off the data folder this one plays from: two games on
// one folder would each save over the other's progress. The lock is the
// kernel's (flock on the folder itself), so it needs no file of its own, works
// in a folder that cannot be written, and goes away with the process however
// it ends, a crash or `kill -9` included.
#include <filesystem>
#include <string>

namespace wl {

class DataFolderLock {
public:
    // Tries to lock `folder`, creating it when it is missing; never waits.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // This object holds the lock until it is destroyed.
    bool held() const { return fd_ >= 0; }
    // Another game (another process, or another lock in this one) holds it.
    bool heldByAnother() const { return heldByAnother_; }
    // Why the lock could not be taken, when not held; empty otherwise.
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    bool heldByAnother_ = false;
    std::string problem_;
};

}  // namespace wl
