// The device services' screens, each a run of the game binary driven by a
// development scenario with a fixed seed (pictures kept in the build tree
// under screens/, named reminders-*): the rating dialog, the coin gift of an
// opened reminder and an error's log popup.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Dark;
using test::Light;

bool Gold(const Color& c) { return c.r > 0.8f && c.g > 0.55f && c.b < 0.4f; }
bool Green(const Color& c) { return c.g > 0.6f && c.r < 0.45f && c.b < 0.6f; }

class RemindersScreens : public test::ScreenTest {
protected:
    RemindersScreens() : ScreenTest("reminders") {}

    // Notifications allowed, as the privacy dialog stores it.
    test::PixelImage Screen(const std::string& scenario, int frames) {
        return Shot(scenario, frames,
                    test::ShotOptions().WithPrefs(
                        R"({"AppConsent": {"type": "string", "value": )"
                        R"("{\"advertisingConsent\":1,\"analyticsConsent\":1,\"notificationConsent\":1}"}})"));
    }
};

TEST_F(RemindersScreens, TheRatingDialogShowsItsStarsAndItsChoicesOnALightCard) {
    const test::PixelImage img = Screen("rating", 300);
    ASSERT_FALSE(img.empty());
    EXPECT_GT(img.FractionWhere(img.Fraction(0.12f, 0.25f, 0.88f, 0.3f), Light), 0.5f) << "the card";
    EXPECT_GT(img.FractionWhere(img.Fraction(0.18f, 0.32f, 0.82f, 0.39f), Gold), 0.15f) << "the five stars";
    EXPECT_GT(img.FractionWhere(img.Fraction(0.25f, 0.53f, 0.75f, 0.58f), Green), 0.5f) << "the Rate button";
    EXPECT_GT(img.FractionWhere(img.Fraction(0.12f, 0.26f, 0.88f, 0.3f), Dark), 0.02f) << "the question's letters";
    EXPECT_LT(img.FractionWhere(img.Fraction(0, 0.85f, 0.1f, 1), Light), 0.2f) << "the dimmed sea beside the card";
}

TEST_F(RemindersScreens, TheGiftPopupShowsTheCoinAboveItsWords) {
    const test::PixelImage img = Screen("gift", 300);
    ASSERT_FALSE(img.empty());
    const auto coin = img.Fraction(0.4f, 0.35f, 0.6f, 0.45f);
    const auto words = img.Fraction(0.15f, 0.51f, 0.85f, 0.58f);
    EXPECT_GT(img.FractionWhere(coin, Gold), 0.3f) << "the coin";
    EXPECT_LT(img.FractionWhere(words, Gold), 0.01f) << "the coin keeps off the words";
    EXPECT_GT(img.FractionWhere(words, Dark), 0.02f) << "the thanks";
    EXPECT_GT(img.FractionWhere(img.Fraction(0.15f, 0.25f, 0.85f, 0.33f), Light), 0.5f) << "the window";
}

TEST_F(RemindersScreens, ALogPopupShowsTheErrorLeftAligned) {
    const test::PixelImage img = Screen("log-popup", 300);
    ASSERT_FALSE(img.empty());
    EXPECT_GT(img.FractionWhere(img.Fraction(0.15f, 0.25f, 0.85f, 0.33f), Light), 0.5f) << "the window";
    // Every line starts at the left margin; the right end of the body is ragged.
    const auto left = img.Fraction(0.15f, 0.39f, 0.3f, 0.51f);
    const auto right = img.Fraction(0.72f, 0.39f, 0.87f, 0.51f);
    EXPECT_GT(img.FractionWhere(left, Dark), img.FractionWhere(right, Dark) * 1.5f);
    EXPECT_GT(img.FractionWhere(left, Dark), 0.03f);
}

}  // namespace
}  // namespace wl
