/*
 * Tests that one holder at a time can lock a data folder, both within a process and between
 * processes. A forked child tries the lock and reports through its exit code, while the parent
 * holds or releases its own.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/TempFolder.h"

using namespace wl;
namespace fs = std::filesystem;

namespace {

// Whether a fresh process could take the lock on `folder` now.
bool FreeForAnotherProcess(const fs::path& folder) {
    // The child leaves through _exit, so it does not run the parent's test cleanup or flush its
    // copied output. Its code is 0 when it got the lock, 1 when another holder has it and 2 when
    // the lock could not be tried.
    const pid_t child = ::fork();
    if (child == 0) {
        DataFolderLock lock(folder);
        ::_exit(lock.held() ? 0 : lock.heldByAnother() ? 1 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the lock could not be tried";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DataFolderLock, OneGameAtATimeAndTheFolderIsFreeAgainWhenItEnds) {
    test::TempFolder temp;
    const fs::path folder = temp.path() / "new" / "data";
    // Held by pointer so the lock can be ended in the middle of the test.
    auto first = std::make_unique<DataFolderLock>(folder);
    ASSERT_TRUE(first->held()) << first->problem();
    EXPECT_TRUE(fs::is_directory(folder)) << "a missing folder is made";
    EXPECT_TRUE(test::TempFolder::Entries(folder).empty()) << "no lock file left behind";

    DataFolderLock second(folder);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.heldByAnother());
    EXPECT_NE(second.problem().find(folder.string()), std::string::npos) << second.problem();
    EXPECT_FALSE(FreeForAnotherProcess(folder));

    first.reset();
    EXPECT_TRUE(FreeForAnotherProcess(folder));
    EXPECT_TRUE(DataFolderLock(folder).held());
}

TEST(DataFolderLock, AFolderThatCannotBeOpenedIsNoOtherGame) {
    test::TempFolder temp;
    std::ofstream(temp.path() / "file") << "not a folder";
    DataFolderLock lock(temp.path() / "file");
    EXPECT_FALSE(lock.held());
    // Separates a folder that cannot be used from one in use, so a caller can tell the player the
    // right thing.
    EXPECT_FALSE(lock.heldByAnother());
    EXPECT_NE(lock.problem().find("could not open"), std::string::npos) << lock.problem();
}

}  // namespace
