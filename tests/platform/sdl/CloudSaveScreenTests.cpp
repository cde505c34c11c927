// The saved-game chooser as the game binary draws it: signed in, with three
// saved games, opened from the options screen (kept in the
// build tree under screens/cloudsave-chooser.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/sdl/PixelImage.h"
#include "tests/platform/sdl/WindowTest.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace wl {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool Light(const Color& c) { return c.grayscale() > 0.75f; }
bool Dark(const Color& c) { return c.grayscale() < 0.3f; }

TEST(CloudSaveScreens, TheChooserListsThreeSavedGamesOnALightPanel) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    test::TempFolder data;
    const std::filesystem::path shot = test::TestOutputDir() / "cloudsave-chooser.png";
    std::filesystem::remove(shot);
    const test::GameRun r = test::RunGame(
        WAKELINE_BINARY, "--dev --dev-scenario savedgames --seed 1 --window " + std::to_string(WIDTH) + "x" +
                             std::to_string(HEIGHT) + " --frames 400 --screenshot " + shot.string() + " --data-dir " +
                             data.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    const test::PixelImage img = test::PixelImage::Load(shot);
    ASSERT_FALSE(img.empty()) << shot;
    // The panel is light from its title down to its close button, with dark
    // writing on it; its three rows carry their names and dates.
    const auto panel = img.Fraction(0.1f, 0.2f, 0.9f, 0.75f);
    EXPECT_GT(img.FractionWhere(panel, Light), 0.5f);
    EXPECT_GT(img.FractionWhere(panel, Dark), 0.005f);
    for (float top : {0.26f, 0.39f, 0.52f}) {
        const auto row = img.Fraction(0.15f, top, 0.6f, top + 0.08f);
        EXPECT_GT(img.FractionWhere(row, [](const Color& c) { return c.grayscale() < 0.65f; }), 0.02f)
            << "a saved game's writing at " << top;
    }
    // Nothing is listed in the space under the third row.
    const auto under = img.Fraction(0.15f, 0.65f, 0.85f, 0.7f);
    EXPECT_LT(img.FractionWhere(under, [](const Color& c) { return c.grayscale() < 0.65f; }), 0.005f);
}

}  // namespace
}  // namespace wl
