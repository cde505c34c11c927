// The menu, an open panel, a popup and the game-over tally, each a run of
// the game binary driven by a development scenario with a fixed seed, judged
// by the structure of their pixels (kept in the build tree under screens/):
// light panels carrying dark text over the darker sea, whatever the palette.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

using test::Dark;
using test::Gold;
using test::Light;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class MenuScreens : public test::ScreenTest {
protected:
    MenuScreens() : ScreenTest("menu") {}

    // Runs `scenario` for `frames` frames and loads its screenshot; `prefs`,
    // when given, is the settings file the game starts with.
    test::PixelImage Screen(const std::string& scenario, int frames, const std::string& prefs = {},
                            const std::string& shotName = {}) {
        test::PixelImage img =
            Shot(scenario, frames, test::ShotOptions().Named(shotName).WithPrefs(prefs));
        if (!img.empty()) {
            EXPECT_EQ(img.width(), WIDTH);
            EXPECT_EQ(img.height(), HEIGHT);
        }
        return img;
    }
};

TEST_F(MenuScreens, TheMenuAnimatedInShowsItsTitleAndButtonsOverTheSea) {
    const test::PixelImage img = Screen("menu", 240);
    ASSERT_FALSE(img.empty());
    // The title's light letters across the top, the sea's darker water round them.
    const auto title = img.Fraction(0.05f, 0.08f, 0.95f, 0.2f);
    EXPECT_GT(img.FractionWhere(title, Light), 0.05f);
    EXPECT_LT(img.FractionWhere(title, Light), 0.8f);
    // The buttons break up the middle of the screen.
    EXPECT_GT(img.GreyDeviation(), 0.06f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0, 0, 1, 1), Light), 0.5f) << "no panel is open";
}

TEST_F(MenuScreens, TheOpenStoreIsALightPanelWithRowsAndCaptions) {
    const test::PixelImage img = Screen("store", 240);
    ASSERT_FALSE(img.empty());
    // The panel's light frame (its heading band) stands apart from the sea beside it.
    const auto heading = img.Fraction(0.1f, 0.14f, 0.9f, 0.2f);
    EXPECT_GT(img.FractionWhere(heading, Light), 0.5f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0, 0.85f, 0.05f, 1), Light), 0.2f) << "the sea outside the panel";
    // The heading's dark letters, and rows of offers inside the panel.
    EXPECT_GT(img.FractionWhere(heading, Dark), 0.03f);
    EXPECT_GT(img.FractionWhere(img.Fraction(0.12f, 0.28f, 0.88f, 0.7f), [](const Color& c) { return !Light(c); }),
              0.3f);
}

// The store's list turned to its end with the mouse wheel in a real window:
// the coin packs' gold coins fill the lower rows' picture column, where the
// list's top shows boats.
TEST_F(MenuScreens, TheWheelTurnsTheStoresListToItsCoinPacks) {
    const auto gold = [](const Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f; };
    const test::PixelImage top = Screen("store", 240, {}, "store-top");
    const test::PixelImage end = Screen("store-end", 300);
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(end.empty());
    const auto pictures = [](const test::PixelImage& img) { return img.Fraction(0.12f, 0.45f, 0.24f, 0.7f); };
    EXPECT_GT(end.FractionWhere(pictures(end), gold), 0.2f) << "the packs' coins";
    EXPECT_LT(top.FractionWhere(pictures(top), gold), 0.05f) << "boats, not coins, at the top of the list";
}

TEST_F(MenuScreens, TheCreditsPopupSitsOverTheOptionsWithItsTextAndItsButton) {
    const test::PixelImage img = Screen("credits", 300);
    ASSERT_FALSE(img.empty());
    const auto popup = img.Fraction(0.15f, 0.3f, 0.85f, 0.65f);
    EXPECT_GT(img.FractionWhere(popup, Light), 0.5f);
    EXPECT_GT(img.FractionWhere(popup, Dark), 0.03f) << "the credits' lines";
    // The dim behind the popup darkens the options panel's frame.
    EXPECT_LT(img.FractionWhere(img.Fraction(0.08f, 0.14f, 0.12f, 0.2f), Light), 0.5f);
}

TEST_F(MenuScreens, TheTallyShowsTheGameOverCardWithItsCounts) {
    const test::PixelImage img = Screen("tally", 900);
    ASSERT_FALSE(img.empty());
    const auto card = img.Fraction(0.08f, 0.15f, 0.92f, 0.75f);
    EXPECT_GT(img.FractionWhere(card, Light), 0.5f);
    // The counts' big dark figures in the card's left half.
    EXPECT_GT(img.FractionWhere(img.Fraction(0.25f, 0.27f, 0.6f, 0.56f), Dark), 0.03f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0, 0.85f, 1, 1), Light), 0.1f) << "the sea below the card";
}

// The cheap sea at Low draws the same water as Medium: its colours and its
// slow band, not one flat bright colour.
TEST_F(MenuScreens, LowQualityKeepsTheSeasColours) {
    const auto quality = [](int level) {
        return R"({"Quality Level": {"type": "int", "value": )" + std::to_string(level) + "}}";
    };
    const test::PixelImage low = Screen("menu", 120, quality(0), "quality-low");
    const test::PixelImage medium = Screen("menu", 120, quality(1), "quality-medium");
    ASSERT_FALSE(low.empty());
    ASSERT_FALSE(medium.empty());
    // Open water down the left edge, between the title and the upgrade bar.
    const auto sea = low.Fraction(0, 0.62f, 0.14f, 0.9f);
    const Color a = low.Mean(sea), b = medium.Mean(sea);
    EXPECT_NEAR(a.r, b.r, 0.05f);
    EXPECT_NEAR(a.g, b.g, 0.05f);
    EXPECT_NEAR(a.b, b.b, 0.05f);
    // The band shades the low sea from top to bottom as it does the shaded one.
    const auto top = low.Fraction(0, 0.05f, 1, 0.1f), bottom = low.Fraction(0, 0.9f, 1, 0.95f);
    const Color t = low.Mean(top), u = low.Mean(bottom);
    EXPECT_GT(std::abs(t.grayscale() - u.grayscale()) + std::abs(t.b - u.b), 0.02f) << "a flat sea";
}

// The wallet in the top-left corner over the menu and each economy panel: the
// coin's gold and light figures on dim backings.
TEST_F(MenuScreens, TheWalletShowsOverTheMenuAndItsPanels) {
    for (const char* scenario : {"menu", "store", "boats", "upgrades"}) {
        SCOPED_TRACE(scenario);
        // A picture of its own: the other screen tests run beside this one.
        const test::PixelImage img = Screen(scenario, 240, {}, std::string("wallet-") + scenario);
        ASSERT_FALSE(img.empty());
        const auto coins = img.Fraction(0.02f, 0.01f, 0.23f, 0.06f);
        const auto gems = img.Fraction(0.02f, 0.065f, 0.23f, 0.1f);
        EXPECT_GT(img.FractionWhere(coins, Gold),
                  0.04f) << "the coin";
        // The gems' row: its dim backing over the bright sea, a light figure on it.
        EXPECT_GT(img.FractionWhere(gems, [](const Color& c) { return c.b < 0.75f; }), 0.4f) << "the gems' row";
        EXPECT_GT(img.FractionWhere(gems, Light), 0.02f) << "the gems' figure";
        EXPECT_GT(img.FractionWhere(coins, Light), 0.02f) << "the balance's figure";
    }
}

}  // namespace
}  // namespace wl
