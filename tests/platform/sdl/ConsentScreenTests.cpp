// The consent dialog of a first launch and its privacy notice, each a run of
// the game binary driven by a development scenario, judged by their pixels
// (kept in the build tree under screens/, named consent-*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Dark;
using test::Light;

class ConsentScreens : public test::ScreenTest {
protected:
    ConsentScreens() : ScreenTest("consent") {}

    test::PixelImage Screen(const std::string& scenario, const std::string& name) {
        test::PixelImage img = Shot(scenario, 240, test::ShotOptions().Named(name));
        EXPECT_FALSE(std::filesystem::exists(lastDataDir() / "analytics")) << "an unanswered dialog records nothing";
        return img;
    }
};

TEST_F(ConsentScreens, TheFirstLaunchsDialogIsALightWindowWithItsTextTogglesAndButtons) {
    const test::PixelImage img = Screen("consent", "dialog");
    ASSERT_FALSE(img.empty());
    // The window covers the screen but for a dimmed rim.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.1f, 0.1f, 0.9f, 0.9f), Light), 0.6f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0, 0, 0.03f, 1), Light), 0.2f) << "the dimmed game beside it";
    // The title and the rows' dark words.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.1f, 0.05f, 0.9f, 0.12f), Dark), 0.03f);
    EXPECT_GT(img.FractionWhere(img.Fraction(0.2f, 0.25f, 0.9f, 0.7f), Dark), 0.01f);
    // The toggles' boxes down the left: greyer than the window's blank right edge, and no blue check mark in them.
    EXPECT_LT(img.Mean(img.Fraction(0.09f, 0.25f, 0.19f, 0.7f)).grayscale(),
              img.Mean(img.Fraction(0.88f, 0.25f, 0.92f, 0.7f)).grayscale() - 0.02f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0.09f, 0.25f, 0.19f, 0.7f), [](const Color& c) { return c.b > c.r + 0.3f; }),
              0.02f) << "every toggle starts off";
    // The save button's green band near the bottom.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.25f, 0.87f, 0.75f, 0.92f), [](const Color& c) { return c.g > c.r + 0.15f; }),
              0.5f);
}

TEST_F(ConsentScreens, ThePrivacyNoticeIsReadableInsideTheDialog) {
    const test::PixelImage img = Screen("privacy-notice", "notice");
    ASSERT_FALSE(img.empty());
    const auto page = img.Fraction(0.1f, 0.15f, 0.9f, 0.8f);
    EXPECT_GT(img.FractionWhere(page, Light), 0.6f);
    EXPECT_GT(img.FractionWhere(page, Dark), 0.02f) << "lines of the notice";
}

}  // namespace
}  // namespace wl
