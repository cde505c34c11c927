/*
 * Checks that a file is replaced as a whole or not at all, and that leftover temporaries and old
 * copies are cleared by rule. The tests work on real files in temporary folders and compare folder
 * listings as well as contents, so a stray temporary shows up. Disk faults come from
 * DiskCalls::writeHook, a shared static that takes the place of the write call; a test sets it
 * just before the write under test and clears it before looking at the result.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/Statics.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"
#include "tests/support/TempFolder.h"

using namespace wl;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // Static state outlives a test, so it is reset on both sides: a test starts clean and leaves
    // nothing for the next one.
    void SetUp() override { Statics::ResetAll(); }
    void TearDown() override { Statics::ResetAll(); }

    // Goes through a plain stream, past AtomicFile and the write hook, so setting up a case does
    // not depend on the code under test. The stream is a temporary, so the file is flushed and
    // closed when the statement ends.
    static void WriteRaw(const fs::path& file, const std::string& contents) {
        std::ofstream(file, std::ios::binary) << contents;
    }

    test::TempFolder temp;
};

TEST_F(AtomicFileTest, WritesReplacesAndCreatesFoldersLeavingOnlyTheTarget) {
    const fs::path file = temp.path() / "saves" / "deep" / "run.json";
    // The length is given because the literal alone would end at its NUL byte, leaving just "a".
    const std::string binary("a\0b\nc", 5);
    std::string error;

    // The first text is longer than the second, so writing over it in place without truncating
    // would leave its tail behind.
    ASSERT_TRUE(AtomicFile::WriteAtomic(file, "first version, longer than the second", &error)) << error;
    ASSERT_TRUE(AtomicFile::WriteAtomic(file, binary, &error)) << error;
    EXPECT_EQ(AtomicFile::ReadAll(file, &error), binary);
    EXPECT_EQ(test::TempFolder::Entries(file.parent_path()), std::vector<std::string>{"run.json"});

    // Empty contents are a valid file: ReadAll gives an empty string for it, not the nullopt it
    // gives for a failed read.
    ASSERT_TRUE(AtomicFile::WriteAtomic(file, "", &error)) << error;
    EXPECT_EQ(AtomicFile::ReadAll(file, &error), "");
}

TEST_F(AtomicFileTest, KeepsWritingThroughShortWritesAndInterruptions) {
    int calls = 0;
    // Every third call is interrupted before it writes, and the others take at most 7 bytes. The
    // writer has to move on by the count returned and try again after EINTR; treating either as
    // the end would lose data.
    DiskCalls::writeHook = [&](int fd, const void* data, std::size_t size) -> ssize_t {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    std::string contents;
    for (int i = 0; i < 300; ++i) contents += std::to_string(i) + ",";
    const fs::path file = temp.path() / "scores.csv";

    std::string error;
    ASSERT_TRUE(AtomicFile::WriteAtomic(file, contents, &error)) << error;
    DiskCalls::writeHook = nullptr;

    // The text is 20 + 270 + 800 = 1090 bytes, so 7 at a time takes at least 156 successful calls
    // against 1090 / 7 = 155, with the interrupted ones on top. A lower count would mean the hook
    // was passed by.
    EXPECT_GT(calls, static_cast<int>(contents.size() / 7));
    EXPECT_EQ(AtomicFile::ReadAll(file), contents);
}

// One way for a write to fail. prepare may also install the write hook, which the loop removes
// after the write; expectedReason is the system's text for the error that has to appear in the
// message.
struct FailureCase {
    const char* name;
    // Prepares the folder and returns the file to write.
    std::function<fs::path(const fs::path& root)> prepare;
    std::string expectedReason;
};

TEST_F(AtomicFileTest, FailuresReportTheReasonAndLeaveEverythingAsItWas) {
    const std::vector<FailureCase> cases = {
        {"disk full part-way",
         [](const fs::path& root) {
             WriteRaw(root / "save.json", "old save");
             int calls = 0;
             // The counter is copied into the hook, which is mutable, because the hook runs after
             // prepare has returned and its local is gone. The first call takes 100 of the 4096
             // bytes, so the disk fills with a temporary already begun.
             DiskCalls::writeHook = [calls](int fd, const void* data, std::size_t size) mutable -> ssize_t {
                 if (calls++ == 0) return ::write(fd, data, std::min<std::size_t>(size, 100));
                 errno = ENOSPC;
                 return -1;
             };
             return root / "save.json";
         },
         std::strerror(ENOSPC)},
        {"write takes nothing",
         [](const fs::path& root) {
             WriteRaw(root / "save.json", "old save");
             // A write that returns 0 sets no errno and makes no progress. It has to end as a full
             // disk, not in an endless retry.
             DiskCalls::writeHook = [](int, const void*, std::size_t) -> ssize_t { return 0; };
             return root / "save.json";
         },
         std::strerror(ENOSPC)},
        {"parent is a regular file",
         [](const fs::path& root) {
             WriteRaw(root / "save.json", "old save");
             return root / "save.json" / "inner.json";
         },
         std::strerror(ENOTDIR)},
        {"target is a folder with files in it",
         [](const fs::path& root) {
             fs::create_directories(root / "save.json");
             // The file inside keeps the folder from being empty and gives the loop old contents
             // to check.
             WriteRaw(root / "save.json" / "keep", "old save");
             return root / "save.json";
         },
         std::strerror(EISDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const fs::path file = c.prepare(folder.path());
        // Listed after prepare and before the write, so a temporary or a new folder left by the
        // failed write makes the two listings differ.
        const auto before = test::TempFolder::Entries(folder.path());

        std::string error;
        EXPECT_FALSE(AtomicFile::WriteAtomic(file, std::string(4096, 'x'), &error));
        DiskCalls::writeHook = nullptr;

        EXPECT_EQ(error.rfind("could not write " + file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expectedReason), std::string::npos) << error;
        EXPECT_EQ(test::TempFolder::Entries(folder.path()), before);
        const fs::path old = fs::is_directory(folder.path() / "save.json") ? folder.path() / "save.json" / "keep"
                                                                          : folder.path() / "save.json";
        EXPECT_EQ(AtomicFile::ReadAll(old), "old save");
    }
}

// A process that ran and is gone.
pid_t DeadPid() {
    // The child leaves through _exit so that it runs none of the test program's exit handlers and
    // flushes none of its buffered output a second time.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has been waited for by now. Until then its pid would still belong to a zombie and
    // count as existing.
    return child;
}

TEST_F(AtomicFileTest, OnlyTemporariesOutOfUseAreCleared) {
    const std::string dead = std::to_string(DeadPid());
    // The parent process stands for another running writer: it is alive and is not this process.
    const std::string alive = std::to_string(::getppid());
    const std::string mine = std::to_string(::getpid());
    const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(AtomicFile::STALE_TEMPORARY_SECONDS + 60);
    // On a folder only this machine writes, a dead pid is enough to remove a temporary. In a
    // shared one the pid may belong to another computer, so only age counts. An old temporary goes
    // even if its pid is alive, but this process's own stay at any age. Names without both a
    // numeric pid and a number after it are left alone.
    const struct {
        std::string name;
        bool aged;
        bool goneHere;   // removed when only this machine writes the folder
        bool goneShared; // removed in a folder other computers write too
    } cases[] = {
        {"economy-data.tmp-" + dead + "-3", false, true, false},
        {"economy-data.tmp-" + alive + "-3", false, false, false},
        {"economy-data.tmp-" + mine + "-3", false, false, false},
        {"economy-data.tmp-" + alive + "-3", true, true, true},
        {"economy-data.tmp-" + mine + "-3", true, false, false},
        {"prefs.json.tmp-" + dead + "-12", true, true, true},
        {"economy-data.tmp-x" + dead + "-3", true, false, false},
        {"economy-data.tmp-" + dead, true, false, false},
        {"economy-data.tmp-" + dead + "-", true, false, false},
        {"economy-data.replaced-20270101-101010", true, false, false},
        {"notes.tmp", true, false, false},
    };
    for (const bool hereOnly : {true, false}) {
        SCOPED_TRACE(hereOnly ? "this machine's folder" : "a shared folder");
        test::TempFolder folder;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // Each case has its own subfolder because some names occur twice, once fresh and once
            // old.
            const fs::path file = folder.path() / std::to_string(i) / cases[i].name;
            fs::create_directories(file.parent_path());
            WriteRaw(file, "x");
            if (cases[i].aged) fs::last_write_time(file, old);
        }
        int removed = 0;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const fs::path sub = folder.path() / std::to_string(i);
            removed += AtomicFile::RemoveStaleTemporaries(sub, hereOnly);
            EXPECT_EQ(fs::exists(sub / cases[i].name), !(hereOnly ? cases[i].goneHere : cases[i].goneShared))
                << cases[i].name << (cases[i].aged ? " (old)" : "");
        }
        // Matches the table: the fresh dead, old alive and old dead ones go here, and the fresh
        // dead one stays in a shared folder.
        EXPECT_EQ(removed, hereOnly ? 3 : 2);
    }
}

TEST_F(AtomicFileTest, KeepingTheNewestRemovesOnlyOlderMatchingFiles) {
    const auto now = fs::file_time_type::clock::now();
    // File i is i minutes old, so 0 to 4 are the newest five and 5 to 7 have to go. Sorting by
    // name would keep 3 to 7 instead.
    for (int i = 0; i < 8; ++i) {
        const fs::path file = temp.path() / ("economy-data.replaced-" + std::to_string(i));
        WriteRaw(file, "x");
        // Names and times run opposite ways: the times decide.
        fs::last_write_time(file, now - std::chrono::minutes(i));
    }
    // Older than all the copies, but the filter does not match it, so it is neither removed nor
    // counted among the five.
    WriteRaw(temp.path() / "economy-data", "x");
    fs::last_write_time(temp.path() / "economy-data", now - std::chrono::hours(5));
    AtomicFile::KeepNewest(temp.path(), [](std::string_view n) { return n.starts_with("economy-data.replaced-"); }, 5);
    EXPECT_EQ(test::TempFolder::Entries(temp.path()),
              (std::vector<std::string>{"economy-data", "economy-data.replaced-0", "economy-data.replaced-1",
                                        "economy-data.replaced-2", "economy-data.replaced-3",
                                        "economy-data.replaced-4"}));
}

TEST_F(AtomicFileTest, ReadingAMissingFileNamesItAndTheReason) {
    std::string error;
    EXPECT_EQ(AtomicFile::ReadAll(temp.path() / "none.json", &error), std::nullopt);
    EXPECT_EQ(error, "could not read " + (temp.path() / "none.json").string() + ": " + std::strerror(ENOENT));
}

}  // namespace
