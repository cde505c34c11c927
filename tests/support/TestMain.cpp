// Entry point of every test binary: quiet console, the build tree's game data,
// fresh class-wide state, and
// a private home for saves and settings, so no test can touch the player's own
// files, even one that resets the data folder it was given, nor their
// per-user service manager.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "tests/support/TempFolder.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wl::test::TempFolder home;
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    // Reminders go to a pretend service manager, never the tester's own.
    ::setenv("WAKELINE_SERVICE_MANAGER_DIR", (home.path() / "service-manager").c_str(), 1);
    wl::Log::SetConsoleLevel(wl::LogType::Error);
    // Test programs sit deeper in the build tree than the game does.
    wl::Application::SetInstalledDataPath(WAKELINE_BUILD_SHARE_DIR);
    wl::Statics::ResetAll();
    return RUN_ALL_TESTS();
}
