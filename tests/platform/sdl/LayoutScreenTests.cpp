// The game in windows of every shape, each a run of the game binary driven by
// a development scenario with a fixed seed, judged by pixel statistics (the
// pictures stay in the build tree under screens/, named layout-*): the title,
// the buttons, an open panel and the tally whole inside the portrait frame in
// the middle, the wallet, the back button and the bottom bar at the window's
// edges, and the sea out to the sides. A resize, F11 and Alt+Enter round
// trips and full screen land on the same picture as a fresh start at that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <string>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

constexpr float REFERENCE_WIDTH = 1080, REFERENCE_HEIGHT = 1920;
// The tally scenario loses twice and counts up; by then the card is still.
constexpr int PANEL_FRAMES = 240, TALLY_FRAMES = 900;
// The window changes come while the menu animates in; every picture of a
// comparison is taken at the same frame.
constexpr int CHANGE_FRAMES = 150;

using test::Dark;
using test::Gold;
using test::Light;

// The sea in daylight: blue well over red.
bool Sea(const Color& c) { return c.b > c.r + 0.25f && c.b > 0.5f; }
// The menu buttons' face: a deeper, greyer blue than the sea's.
bool ButtonFace(const Color& c) { return c.b > 0.7f && c.b < 0.93f && c.g < 0.65f && c.g > c.r + 0.15f; }

// The share of a region's pixels that have its commonest colour: a flat fill
// is one colour, the faceted sea many.
float CommonestColourShare(const test::PixelImage& img, const test::PixelRegion& r) {
    std::map<std::uint32_t, long> counts;
    long n = 0, most = 0;
    const auto& px = img.rgba();
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width()) +
                                   static_cast<std::size_t>(x)) * 4;
            const std::uint32_t rgb = std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2];
            most = std::max(most, ++counts[rgb]);
            ++n;
        }
    return n > 0 ? static_cast<float>(most) / static_cast<float>(n) : 0.0f;
}

struct Size {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// Where the portrait interface sits in a window: the reference canvas scaled
// to fit, in the middle. Regions are fractions of it, from its top-left.
class Frame {
public:
    explicit Frame(const test::PixelImage& img)
        : w_(img.width()), h_(img.height()),
          scale_(std::min(static_cast<float>(w_) / REFERENCE_WIDTH, static_cast<float>(h_) / REFERENCE_HEIGHT)) {}

    float width() const { return REFERENCE_WIDTH * scale_; }
    float height() const { return REFERENCE_HEIGHT * scale_; }
    float left() const { return (static_cast<float>(w_) - width()) * 0.5f; }
    float top() const { return (static_cast<float>(h_) - height()) * 0.5f; }

    test::PixelRegion In(float x0, float y0, float x1, float y1) const {
        return Clamp(left() + x0 * width(), top() + y0 * height(), left() + x1 * width(), top() + y1 * height());
    }
    // Sizes in fractions of the frame, measured from a corner of the window.
    test::PixelRegion FromTopLeft(float x0, float y0, float x1, float y1) const {
        return Clamp(x0 * width(), y0 * height(), x1 * width(), y1 * height());
    }
    test::PixelRegion FromTopRight(float x0, float y0, float x1, float y1) const {
        const auto w = static_cast<float>(w_);
        return Clamp(w - x1 * width(), y0 * height(), w - x0 * width(), y1 * height());
    }
    // Across the frame's width, between heights above the window's bottom edge.
    test::PixelRegion AboveBottom(float x0, float top, float x1, float bottom) const {
        const auto h = static_cast<float>(h_);
        return Clamp(left() + x0 * width(), h - top * height(), left() + x1 * width(), h - bottom * height());
    }
    // The outer quarter of the window beside the frame, on the left (empty
    // for a window of the frame's shape).
    test::PixelRegion LeftMargin(float y0, float y1) const {
        return Clamp(0, top() + y0 * height(), left() * 0.25f, top() + y1 * height());
    }

private:
    test::PixelRegion Clamp(float x0, float y0, float x1, float y1) const {
        const auto cx = [this](float x) { return std::clamp(static_cast<int>(std::lround(x)), 0, w_); };
        const auto cy = [this](float y) { return std::clamp(static_cast<int>(std::lround(y)), 0, h_); };
        return {cx(x0), cy(y0), cx(x1), cy(y1)};
    }
    int w_, h_;
    float scale_;
};

// The game runs every frame of the way there; only the last few are drawn,
// which draws the same last frame in a fraction of the time.
constexpr int DRAWN = 3;

class LayoutScreens : public test::ScreenTest {
protected:
    LayoutScreens() : ScreenTest("layout") {}

    test::PixelImage Scenario(const std::string& scenario, const Size& size, int frames) {
        const test::PixelImage img =
            Shot(scenario, frames,
                 test::ShotOptions().Named(scenario + "-" + size.name()).InWindow(size.name()).Drawing(DRAWN));
        if (!img.empty()) {
            EXPECT_EQ(img.width(), size.w);
            EXPECT_EQ(img.height(), size.h);
        }
        return img;
    }
};

// Two pictures of one screen: the same size, and all but a few pixels the same.
void ExpectSamePicture(const test::PixelImage& a, const test::PixelImage& b, const std::string& what) {
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(a.width(), b.width()) << what;
    ASSERT_EQ(a.height(), b.height()) << what;
    long off = 0;
    const auto& pa = a.rgba();
    const auto& pb = b.rgba();
    for (std::size_t i = 0; i < pa.size(); i += 4) {
        int d = 0;
        for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(pa[i + k]) - int(pb[i + k])));
        if (d > 24) ++off;
    }
    const double share = static_cast<double>(off) / (static_cast<double>(pa.size()) / 4.0);
    EXPECT_LT(share, 0.005) << what << ": " << share * 100 << "% of the pixels differ";
}

class WindowLayout : public LayoutScreens, public ::testing::WithParamInterface<Size> {};

// The menu: the title's light letters across the top of the frame and the
// buttons' white captions in its middle, the bottom bar's light panel along
// the window's bottom edge, the wallet's coin in the window's top-left
// corner, and sea (not a flat margin) out to the window's sides.
TEST_P(WindowLayout, TheMenuShowsItsTitleButtonsAndBarWholeWithTheWalletInTheCorner) {
    const test::PixelImage img = Scenario("menu", GetParam(), PANEL_FRAMES);
    ASSERT_FALSE(img.empty());
    const Frame f(img);
    const auto title = f.In(0.05f, 0.08f, 0.95f, 0.2f);
    EXPECT_GT(img.FractionWhere(title, Light), 0.05f) << "the title";
    EXPECT_LT(img.FractionWhere(title, Light), 0.8f);
    EXPECT_LT(img.FractionWhere(f.In(0.05f, 0.0f, 0.95f, 0.04f), Light), 0.05f) << "nothing of the title above it";
    const auto buttons = f.In(0.2f, 0.35f, 0.8f, 0.75f);
    EXPECT_GT(img.FractionWhere(buttons, Light), 0.03f) << "the buttons' icons and captions";
    EXPECT_GT(img.FractionWhere(buttons, ButtonFace), 0.3f) << "the buttons' faces";
    // The bar: 700 wide and 120 high, 40 above the window's bottom edge.
    EXPECT_GT(img.FractionWhere(f.AboveBottom(0.22f, 0.073f, 0.6f, 0.025f), Light), 0.5f) << "the bottom bar";
    EXPECT_GT(img.FractionWhere(f.AboveBottom(0.2f, 0.015f, 0.8f, 0), Sea), 0.5f) << "sea under the bar";
    EXPECT_GT(img.FractionWhere(f.FromTopLeft(0.02f, 0.01f, 0.23f, 0.06f), Gold), 0.04f) << "the wallet's coin";
    const auto side = f.LeftMargin(0.3f, 0.9f);
    if (side.x1 - side.x0 > 4) {
        EXPECT_GT(img.FractionWhere(side, Sea), 0.8f) << "sea beside the frame";
        EXPECT_LT(CommonestColourShare(img, side), 0.2f) << "waves beside the frame, not a flat margin";
    }
}

// An open panel: its light frame whole from the heading to the close button,
// its rows inside, the sea below it.
TEST_P(WindowLayout, AnOpenPanelIsWhole) {
    const test::PixelImage img = Scenario("store", GetParam(), PANEL_FRAMES);
    ASSERT_FALSE(img.empty());
    const Frame f(img);
    const auto heading = f.In(0.1f, 0.14f, 0.9f, 0.2f);
    EXPECT_GT(img.FractionWhere(heading, Light), 0.5f) << "the heading band";
    EXPECT_GT(img.FractionWhere(heading, Dark), 0.02f) << "the heading's letters";
    EXPECT_GT(img.FractionWhere(f.In(0.12f, 0.28f, 0.88f, 0.7f), [](const Color& c) { return !Light(c); }), 0.3f)
        << "the rows";
    // The close button's red at the bottom of the panel, and the panel's rim under it.
    EXPECT_GT(img.FractionWhere(f.In(0.38f, 0.72f, 0.62f, 0.77f),
                                [](const Color& c) { return c.r > 0.7f && c.g < 0.5f && c.b < 0.5f; }),
              0.3f)
        << "the close button";
    EXPECT_GT(img.FractionWhere(f.In(0.1f, 0.785f, 0.9f, 0.8f), Light), 0.7f) << "the panel's bottom rim";
    EXPECT_LT(img.FractionWhere(f.In(0, 0.85f, 0.05f, 0.95f), Light), 0.2f) << "the sea outside the panel";
}

// The tally: the light card whole with its counts and both buttons, the
// back button in the window's top-right corner, the dimmed sea below.
TEST_P(WindowLayout, TheTallyCardIsWholeWithTheBackButtonInTheCorner) {
    const test::PixelImage img = Scenario("tally", GetParam(), TALLY_FRAMES);
    ASSERT_FALSE(img.empty());
    const Frame f(img);
    EXPECT_GT(img.FractionWhere(f.In(0.08f, 0.15f, 0.92f, 0.75f), Light), 0.5f) << "the card";
    EXPECT_GT(img.FractionWhere(f.In(0.25f, 0.27f, 0.6f, 0.56f), Dark), 0.03f) << "the counts";
    EXPECT_GT(img.FractionWhere(f.In(0.12f, 0.7f, 0.45f, 0.76f),
                                [](const Color& c) { return c.g > c.r + 0.2f && c.g > c.b + 0.1f; }),
              0.3f)
        << "the play-again button";
    EXPECT_GT(img.FractionWhere(f.In(0.55f, 0.7f, 0.88f, 0.76f),
                                [](const Color& c) { return c.r > c.g + 0.2f && c.g > c.b; }),
              0.3f)
        << "the menu button";
    EXPECT_LT(img.FractionWhere(f.In(0, 0.85f, 1, 1), Light), 0.1f) << "the sea below the card";
    // The back button: 150 across, 110 in from the right and 120 down,
    // a grey square under the dim where the sea around it is blue.
    const auto back = f.FromTopRight(0.075f, 0.035f, 0.128f, 0.092f);
    EXPECT_GT(img.FractionWhere(back, [](const Color& c) { return std::abs(c.b - c.r) < 0.15f && c.r > 0.3f; }), 0.5f)
        << "the back button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLayout,
                         ::testing::Values(Size{720, 1280}, Size{1280, 720}, Size{1920, 1080}, Size{1080, 1920},
                                           // A phone taller than the portrait frame.
                                           Size{1080, 2340}),
                         [](const ::testing::TestParamInfo<Size>& info) { return info.param.name(); });

class WindowChanges : public LayoutScreens {};

// The menu after a live resize from portrait to wide, and after F11 and
// Alt+Enter round trips, is the menu of a fresh start at that size.
TEST_F(WindowChanges, AResizeAndFullScreenRoundTripsLandOnAFreshStartsPicture) {
    const test::PixelImage fresh =
        Shot("menu", CHANGE_FRAMES, test::ShotOptions().Named("fresh-1280x720").InWindow("1280x720").Drawing(DRAWN));
    const test::PixelImage resized =
        Shot("menu", CHANGE_FRAMES,
             test::ShotOptions().Named("resized-1280x720").WithArgs("--dev-window 30:1280x720").Drawing(0));
    const test::PixelImage toggled =
        Shot("menu", CHANGE_FRAMES,
             test::ShotOptions()
                 .Named("toggled-1280x720")
                 .InWindow("1280x720")
                 .WithArgs("--dev-window 20:f11 --dev-window 50:f11 --dev-window 80:alt+enter --dev-window 110:alt+enter")
                 .Drawing(0));
    ExpectSamePicture(resized, fresh, "resized from 540x960");
    ExpectSamePicture(toggled, fresh, "full screen and back twice");
}

// Full screen, from the start or by F11, fills a 1920x1080 monitor with the
// picture of a 1920x1080 window.
TEST_F(WindowChanges, FullScreenFillsTheMonitorAsAWindowOfItsSizeWould) {
    // A monitor of its own, when a virtual one can be had, so the test knows its size.
    const std::string monitor =
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0 ? "xvfb-run -a -s '-screen 0 1920x1080x24'" : "";
    // Full screen from the start changes no window on the way: the last frame alone is drawn.
    const test::PixelImage full =
        Shot("menu", CHANGE_FRAMES,
             test::ShotOptions().Named("fullscreen").InWindow("").WithArgs("--fullscreen").WithEnv(monitor));
    const test::PixelImage pressed =
        Shot("menu", CHANGE_FRAMES,
             test::ShotOptions()
                 .Named("f11")
                 .InWindow("720x1280")
                 .WithArgs("--dev-window 20:f11")
                 .WithEnv(monitor)
                 .Drawing(0));
    ASSERT_FALSE(full.empty());
    if (monitor.empty()) GTEST_LOG_(INFO) << "full screen on this display: " << full.width() << "x" << full.height();
    const std::string monitorSize = std::to_string(full.width()) + "x" + std::to_string(full.height());
    const test::PixelImage window =
        Shot("menu", CHANGE_FRAMES,
             test::ShotOptions().Named("window-monitor").InWindow(monitorSize).WithEnv(monitor).Drawing(DRAWN));
    ExpectSamePicture(full, window, "--fullscreen");
    ExpectSamePicture(pressed, window, "F11 from a portrait window");
}

}  // namespace
}  // namespace wl
