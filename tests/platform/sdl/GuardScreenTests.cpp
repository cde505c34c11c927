// Screens of the intro clip, the gallery with its boat list open, and the
// store's free coins offer counting down its rest, each a run of the game
// binary judged by its pixels (kept in the build tree under screens/).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Gold;
using test::Light;
using test::White;

bool Water(const Color& c) { return c.b > c.r + 0.2f && c.b > 0.5f; }

class GuardScreens : public test::ScreenTest {
protected:
    GuardScreens() : ScreenTest("guard") {}
};

TEST_F(GuardScreens, TheGameStartsWithTheIntroClipFilledToTheScreen) {
    // Five seconds in: the title is up over the water, the menu not yet come.
    // The clip shows the frames its decoder has got to, so every frame is drawn.
    const test::PixelImage img = Shot("", 300, test::ShotOptions().Named("intro").Drawing(0));
    ASSERT_FALSE(img.empty());
    EXPECT_GT(img.FractionWhere(img.Fraction(0.02f, 0.25f, 0.98f, 0.36f), White), 0.08f) << "the clip's title";
    EXPECT_GT(img.FractionWhere(img.Fraction(0, 0.6f, 1, 1), Water), 0.8f) << "the clip's water";
    EXPECT_LT(img.FractionWhere(img.Fraction(0.02f, 0.01f, 0.23f, 0.06f),
                                Gold),
              0.01f)
        << "no wallet: the menu is not up";
}

TEST_F(GuardScreens, TheGalleryShowsItsBoatsOverTheWaterAndItsOpenList) {
    const test::PixelImage img = Shot("gallery", 400);
    ASSERT_FALSE(img.empty());
    // The open list: a light panel over the lower half, its entry's dark tile on it.
    const auto list = img.Fraction(0.1f, 0.45f, 0.9f, 0.88f);
    EXPECT_GT(img.FractionWhere(list, Light), 0.6f);
    EXPECT_GT(img.FractionWhere(list, [](const Color& c) { return c.grayscale() < 0.35f; }), 0.03f);
    // The boats break the water up above it.
    const auto boats = img.Fraction(0.1f, 0.15f, 0.9f, 0.4f);
    EXPECT_GT(img.FractionWhere(boats, [](const Color& c) { return !Water(c); }), 0.05f);
    EXPECT_GT(img.FractionWhere(img.Fraction(0, 0.15f, 0.08f, 0.4f), Water), 0.8f) << "water beside them";
}

// The coins offer rests with seven minutes left (as a video watched three
// minutes ago leaves it); the gems offer beside it does not.
TEST_F(GuardScreens, ARestingStoreOfferShowsItsCountdownInPlaceOfItsCaption) {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string rest = R"({"prevent-click-time-begin-rewarded-coins": {"type": "string", "value": ")" +
                             std::to_string(now) +
                             R"("}, "prevent-click-time-left-rewarded-coins": {"type": "string", "value": "421"}})";
    const test::PixelImage resting =
        Shot("store-free", 240, test::ShotOptions().Named("store-countdown").WithPrefs(rest));
    const test::PixelImage free = Shot("store-free", 240);
    ASSERT_FALSE(resting.empty());
    ASSERT_FALSE(free.empty());
    // The offers' Watch buttons: coins above, gems below.
    const auto coins = resting.Fraction(0.68f, 0.355f, 0.88f, 0.415f);
    const auto gems = resting.Fraction(0.68f, 0.49f, 0.88f, 0.55f);
    const auto diff = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_GT(diff(resting.Mean(coins), free.Mean(coins)), 0.03f) << "the countdown replaces the icon and caption";
    EXPECT_GT(resting.FractionWhere(coins, White), free.FractionWhere(coins, White)) << "its big figures";
    EXPECT_LT(diff(resting.Mean(gems), free.Mean(gems)), 0.02f) << "the gems offer is free";
}

}  // namespace
}  // namespace wl
