// A seeded screenshot run is the same picture every time: the desktop's
// pointer, wandering over the window (a hand on the mouse, other windows
// coming and going over it in a shared test display), changes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/platform/sdl/WindowTest.h"
#include "tests/platform/sdl/X11Windows.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace wl {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A piloted run's last frame, as PNG bytes.
std::string PilotedShot(const test::TempFolder& folder, const std::string& name) {
    const std::filesystem::path shot = folder.path() / (name + ".png");
    const test::GameRun r =
        test::RunGame(WAKELINE_BINARY, "--skip-intro --window 360x640 --frames 400 --autoplay --seed 1 --screenshot " +
                                           shot.string() + " --data-dir " + (folder.path() / name).string());
    EXPECT_EQ(r.status, 0) << r.out;
    return Bytes(shot);
}

TEST(ScreenshotRun, ThePointerWanderingOverTheWindowChangesNothing) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    test::TempFolder folder;
    const std::string still = PilotedShot(folder, "still");
    ASSERT_FALSE(still.empty());
    std::atomic<bool> wandering{true};
    std::thread hand([&] { test::WanderPointer(wandering, 5); });
    const std::string wandered = PilotedShot(folder, "wandered");
    wandering = false;
    hand.join();
    EXPECT_TRUE(still == wandered) << "the pointer changed the run's picture";
}

}  // namespace
}  // namespace wl
