// The consent dialog of a first launch and its privacy notice, each a run of
// the game binary driven by a development scenario, judged by their pixels
// (kept in the build tree under screens/, named consent-*.png); and the
// dialog whole, its save button in view, in landscape windows and full screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Dark;
using test::Light;

class ConsentScreens : public test::ScreenTest {
protected:
    ConsentScreens() : ScreenTest("consent") {}

    test::PixelImage Screen(const std::string& scenario, const std::string& name,
                            const test::ShotOptions& more = {}) {
        test::ShotOptions options = more;
        test::PixelImage img = Shot(scenario, 240, options.Named(name));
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

bool Green(const Color& c) { return c.g > c.r + 0.15f; }

// In a landscape window, full screen on a 1920x1080 monitor and on a
// 1366x768 laptop, the dialog is whole: its title near its top and the save
// button's green band near its bottom, both inside the window.
TEST_F(ConsentScreens, TheDialogIsWholeWithItsSaveButtonInLandscapeWindowsAndFullScreen) {
    const bool monitor = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    struct Case {
        std::string name;
        test::ShotOptions options;
        int w, h;
    };
    std::vector<Case> cases = {{"1280x720", test::ShotOptions().InWindow("1280x720"), 1280, 720},
                               {"1366x768", test::ShotOptions().InWindow("1366x768"), 1366, 768}};
    if (monitor)
        cases.push_back({"fullscreen",
                         test::ShotOptions().InWindow("").WithArgs("--fullscreen").WithEnv(
                             "xvfb-run -a -s '-screen 0 1920x1080x24'"),
                         1920, 1080});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PixelImage img = Screen("consent", "landscape-" + c.name, c.options);
        ASSERT_FALSE(img.empty());
        ASSERT_EQ(img.width(), c.w);
        ASSERT_EQ(img.height(), c.h);
        // The reference fits the window's height; the dialog (1000x1760) sits in its middle.
        const float s = std::min(static_cast<float>(c.w) / 1080.0f, static_cast<float>(c.h) / 1920.0f);
        const auto band = [&](float fromCentre, float halfWidth, float halfHeight) {
            const float x = static_cast<float>(c.w) / 2, y = static_cast<float>(c.h) / 2 - fromCentre * s;
            return test::PixelRegion{static_cast<int>(x - halfWidth * s), static_cast<int>(y - halfHeight * s),
                                     static_cast<int>(x + halfWidth * s), static_cast<int>(y + halfHeight * s)};
        };
        EXPECT_GT(img.FractionWhere(band(-770, 280, 40), Green), 0.5f) << "the save button";
        EXPECT_GT(img.FractionWhere(band(790, 420, 40), Dark), 0.03f) << "the title";
        EXPECT_GT(img.FractionWhere(band(0, 480, 700), Light), 0.6f) << "the dialog's light window";
    }
}

}  // namespace
}  // namespace wl
