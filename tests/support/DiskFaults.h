#pragma once
// Helpers for walking a failing disk over every file call of some work: what
// the calls were, and whether any temporary file was left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/DiskCalls.h"

namespace wl::test {

// The ways a disk refuses a write that every writer must survive.
inline const std::vector<int> DISK_ERRORS = {ENOSPC, EIO, EACCES};

struct DiskCall {
    DiskCalls::Call call;
    std::filesystem::path path;  // the file the call belongs to
};

// Notes one call in `calls` with the file it belongs to: the calls on a
// descriptor and on the folder belong to the file opened last.
inline void NoteDiskCall(std::vector<DiskCall>& calls, DiskCalls::Call call, const std::filesystem::path& path) {
    const bool namesItsFile = call == DiskCalls::Call::Open || call == DiskCalls::Call::MakeFolder || calls.empty();
    calls.push_back({call, namesItsFile ? path : calls.back().path});
}

// A folder made belongs to the file opened next.
inline void AttributeMadeFolders(std::vector<DiskCall>& calls) {
    for (std::size_t i = calls.size(); i-- > 0;)
        if (calls[i].call == DiskCalls::Call::MakeFolder && i + 1 < calls.size()) calls[i].path = calls[i + 1].path;
}

// Every disk call `work` makes, each with the file it writes.
template <class F>
std::vector<DiskCall> RecordDiskCalls(F&& work) {
    std::vector<DiskCall> calls;
    DiskCalls::Disarm();
    DiskCalls::onCall = [&](DiskCalls::Call call, const std::filesystem::path& path) { NoteDiskCall(calls, call, path); };
    work();
    DiskCalls::onCall = nullptr;
    AttributeMadeFolders(calls);
    return calls;
}

// The temporary a save writes its file into before the rename.
inline bool IsTemporary(const std::filesystem::path& file) {
    return file.filename().string().find(".tmp-") != std::string::npos;
}

// Every temporary file left anywhere under `folder`.
inline std::vector<std::string> TemporariesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> left;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (IsTemporary(it->path())) left.push_back(it->path().string());
    return left;
}

inline std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string DescribeFault(const std::vector<DiskCall>& calls, long at, int error, bool lasting) {
    const DiskCall& c = calls[static_cast<std::size_t>(at - 1)];
    return std::string(lasting ? "disk full from call " : "only call ") + std::to_string(at) + " (" +
           DiskCalls::NameOf(c.call) + " " + c.path.filename().string() + ") fails with " + std::strerror(error);
}

// One writer's save, for WalkSave.
struct SaveUnderTest {
    std::filesystem::path file;            // what the save replaces
    std::function<void()> writePrevious;   // a good earlier save, on a sound disk (may write none)
    std::function<bool()> save;            // the save under test: false when it failed
    std::function<bool(const std::string&)> loadable;  // the writer reads these bytes back
};

// Walks a failing disk over every call of one save, with each error, failing
// once and staying full: each time the save fails, the file holds the previous
// save whole (or the new one, when only the folder flush after the rename
// failed), no temporary is left beside it, and the next save on a sound disk
// works. Returns the number of runs; the calls of one save in *callsOfOneSave.
inline int WalkSave(const SaveUnderTest& s, std::size_t* callsOfOneSave = nullptr) {
    const std::filesystem::path folder = s.file.parent_path();
    s.writePrevious();
    const std::vector<DiskCall> calls = RecordDiskCalls(s.save);
    const std::string saved = Contents(s.file);
    if (callsOfOneSave) *callsOfOneSave = calls.size();
    EXPECT_FALSE(calls.empty());
    int runs = 0;
    for (const bool lasting : {false, true})
        for (const int error : DISK_ERRORS)
            for (long at = 1; at <= static_cast<long>(calls.size()); ++at) {
                SCOPED_TRACE(DescribeFault(calls, at, error, lasting));
                ++runs;
                std::error_code ec;
                std::filesystem::remove(s.file, ec);
                s.writePrevious();
                const bool hadPrevious = std::filesystem::exists(s.file);
                const std::string previous = hadPrevious ? Contents(s.file) : "";
                DiskCalls::Arm({at, error, lasting});
                const bool ok = s.save();
                DiskCalls::Disarm();
                EXPECT_FALSE(ok) << "the failure is reported";
                const DiskCalls::Call failed = calls[static_cast<std::size_t>(at - 1)].call;
                const bool renamed = failed == DiskCalls::Call::OpenFolder || failed == DiskCalls::Call::SyncFolder;
                if (renamed) {
                    EXPECT_EQ(Contents(s.file), saved) << "renamed into place before the folder flush failed";
                } else if (hadPrevious) {
                    EXPECT_EQ(Contents(s.file), previous) << "the previous save is untouched";
                } else {
                    EXPECT_FALSE(std::filesystem::exists(s.file)) << "no half save where there was none";
                }
                if (std::filesystem::exists(s.file)) {
                    EXPECT_TRUE(s.loadable(Contents(s.file)));
                }
                EXPECT_EQ(TemporariesUnder(folder), std::vector<std::string>{});
                EXPECT_TRUE(s.save()) << "the disk recovered";
                EXPECT_EQ(Contents(s.file), saved);
            }
    return runs;
}

}  // namespace wl::test
