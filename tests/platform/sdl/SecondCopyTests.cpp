// A second game started from the desktop on a data folder in use: it tells
// why it does not start in a window of its own, not only on a console that
// nobody sees.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/storage/DataFolderLock.h"
#include "tests/platform/sdl/WindowTest.h"
#include "tests/platform/sdl/X11Windows.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace wl {
namespace {

bool WindowNamed(const std::string& name, std::string& seen) {
    seen.clear();
    for (const std::string& n : test::TopLevelWindowNames()) {
        if (n == name) return true;
        seen += "\"" + n + "\" ";
    }
    return false;
}

TEST(SecondCopy, ASecondGameOnAFolderInUseTellsWhyInAWindow) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    test::TempFolder dir;
    const DataFolderLock running(dir.path());
    ASSERT_TRUE(running.held()) << running.problem();
    const std::string out = (dir.path().parent_path() / (dir.path().filename().string() + ".out")).string();
    // --verbose: a box SDL cannot show (an X server without its core fonts) says why.
    const std::string command = std::string("exec ") + WAKELINE_BINARY + " --verbose --data-dir '" + dir.path().string() +
                                "' >'" + out + "' 2>&1";
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    // In a process group of its own, so ending it ends the box's helper too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "sh", nullptr, &attributes, const_cast<char**>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);
    // The box waits for the player; the test looks for it, then ends the game.
    bool shown = false, exited = false;
    std::string seen;
    int status = 0;
    for (int i = 0; i < 200 && !shown && !exited; ++i) {
        shown = WindowNamed("Wakeline is already open", seen);
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!shown && !exited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!exited) {
        kill(-pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    std::ifstream in(out);
    std::stringstream said;
    said << in.rdbuf();
    std::remove(out.c_str());
    EXPECT_TRUE(shown) << "no window told why; windows: " << seen << "\n" << said.str();
    EXPECT_NE(said.str().find("another Wakeline game is already using " + dir.path().string()), std::string::npos)
        << "the console line too\n" << said.str();
}

}  // namespace
}  // namespace wl
