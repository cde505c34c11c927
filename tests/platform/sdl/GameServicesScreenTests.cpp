// The game services' two screens, each a run of the game binary driven by a
// development scenario (pictures kept in the build tree under screens/):
// the sign-in dialog asking for a name over the dimmed menu, and the
// leaderboard screen with its tabs, twenty rows and the player's own line.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Dark;
using test::Light;

bool Blue(const Color& c) { return c.b > 0.7f && c.r < 0.45f; }
bool Yellow(const Color& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.6f; }

class GameServicesScreens : public test::ScreenTest {
protected:
    GameServicesScreens() : ScreenTest("gameservices") {}
};

TEST_F(GameServicesScreens, TheSignInDialogAsksForANameOverTheDimmedMenu) {
    const test::PixelImage img = Shot("signin", 240);
    ASSERT_FALSE(img.empty());
    // The light dialog with its dark heading and the name typed in its field.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.1f, 0.25f, 0.9f, 0.65f), Light), 0.6f);
    EXPECT_GT(img.FractionWhere(img.Fraction(0.3f, 0.26f, 0.7f, 0.31f), Dark), 0.05f) << "the title";
    EXPECT_GT(img.FractionWhere(img.Fraction(0.3f, 0.42f, 0.7f, 0.48f), Dark), 0.03f) << "the name";
    // The blue "Sign in" button in the dialog's lower right.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.55f, 0.59f, 0.82f, 0.64f), Blue), 0.4f);
    // Round it, the backdrop dims the sea.
    EXPECT_LT(img.FractionWhere(img.Fraction(0, 0.75f, 1, 0.85f), Light), 0.05f);
}

TEST_F(GameServicesScreens, TheLeaderboardScreenShowsTabsRowsAndThePlayersOwnLine) {
    // The rows come from the boards' background reader, in real time: every
    // frame is drawn, as in a player's game, which leaves it the time it had.
    const test::PixelImage img = Shot("leaderboard", 240, test::ShotOptions().Drawing(0));
    ASSERT_FALSE(img.empty());
    // The selected tab in blue at the top of the panel.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.13f, 0.16f, 0.47f, 0.2f), Blue), 0.5f);
    // Twenty rows of dark names down the panel's middle.
    const auto list = img.Fraction(0.25f, 0.24f, 0.6f, 0.75f);
    EXPECT_GT(img.FractionWhere(list, Dark), 0.02f);
    EXPECT_GT(img.FractionWhere(list, Light), 0.6f);
    // The player's own line on its yellow band under them.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.12f, 0.775f, 0.88f, 0.8f), Yellow), 0.4f);
}

}  // namespace
}  // namespace wl
