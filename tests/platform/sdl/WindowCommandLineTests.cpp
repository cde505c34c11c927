// The game binary in window mode, run as a player or a script runs it: the
// screenshot of the demo scene judged by its pixels (and kept in the build
// tree as screens/demo-scene.png), and a clear refusal when there is no display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/sdl/PixelImage.h"
#include "tests/platform/sdl/WindowTest.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/RunGame.h"

namespace wl {
namespace {

using Result = test::GameRun;

Result RunGame(const std::string& args, const std::string& env = {}) { return test::RunGame(WAKELINE_BINARY, args, env); }

bool IsWater(const Color& c) { return c.b > c.r + 0.25f && c.b > 0.5f && c.g > c.r; }
bool IsWood(const Color& c) { return c.r > c.b + 0.15f && c.g > c.b && c.r > 0.25f && c.r < 0.9f; }

TEST(WindowCommandLine, ScreenshotOfTheDemoSceneShowsSeaBoatInterfaceAndDetail) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    test::TempFolder data;
    const std::filesystem::path shot = test::TestOutputDir() / "demo-scene.png";
    std::filesystem::remove(shot);
    const Result r = RunGame("--demo --window 360x640 --frames 30 --screenshot " + shot.string() + " --data-dir " +
                             data.path().string() + " --summary");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("frames=30 "), std::string::npos) << r.out;

    const test::PixelImage img = test::PixelImage::Load(shot);
    ASSERT_FALSE(img.empty()) << shot;
    ASSERT_EQ(img.width(), 360);
    ASSERT_EQ(img.height(), 640);
    // The sea fills most of the lower half, round the boat.
    EXPECT_GT(img.FractionWhere(img.Fraction(0, 0.5f, 1, 1), IsWater), 0.55f);
    // The raft sits at the bottom centre.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.35f, 0.65f, 0.65f, 0.9f), IsWood), 0.04f);
    // Rocks, coins and shading: far from a flat picture.
    EXPECT_GT(img.GreyDeviation(), 0.06f);
    const auto grey = [](const Color& c) { return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.r > 0.3f; };
    EXPECT_GT(img.FractionWhere(img.Fraction(0, 0, 1, 0.6f), grey), 0.01f) << "rocks up the screen";
    // The interface's top bar: a dark panel carrying white text.
    const auto bar = img.Fraction(0.05f, 0.02f, 0.95f, 0.09f);
    const auto panel = [](const Color& c) { return c.grayscale() < 0.35f && c.b > c.r; };
    const auto white = [](const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    EXPECT_GT(img.FractionWhere(bar, panel), 0.3f);
    EXPECT_GT(img.FractionWhere(bar, white), 0.03f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0.05f, 0.12f, 0.95f, 0.2f), white), 0.01f) << "text only where the bar is";
}

TEST(WindowCommandLine, NoDisplayIsAClearErrorNamingHeadless) {
    test::TempFolder data;
    const Result r = RunGame("--frames 5 --data-dir " + data.path().string(),
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST(WindowCommandLine, ScreenshotNeedsAWindow) {
    const Result r = RunGame("--headless --screenshot x.png --frames 2");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("--screenshot"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace wl
