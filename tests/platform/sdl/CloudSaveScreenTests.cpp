// The saved-game chooser as the game binary draws it: signed in, with three
// saved games, opened from the options screen (kept in the
// build tree under screens/cloudsave-chooser.png).
#include <gtest/gtest.h>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Dark;
using test::Light;

class CloudSaveScreens : public test::ScreenTest {
protected:
    CloudSaveScreens() : ScreenTest("cloudsave") {}
};

TEST_F(CloudSaveScreens, TheChooserListsThreeSavedGamesOnALightPanel) {
    // The scenario waits for the cloud folder's background jobs, which take
    // real time: every frame is drawn, as in a player's game, which leaves
    // them the time they had.
    const test::PixelImage img = Shot("savedgames", 400, test::ShotOptions().Named("chooser").Drawing(0));
    ASSERT_FALSE(img.empty());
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
