// The game binary in window mode, run as a player or a script runs it: the
// screenshots of the demo scene and of the game's own run judged by their
// pixels (and kept in the build tree under screens/), and a clear refusal when
// there is no display.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/sdl/ScreenTest.h"
#include "tests/platform/sdl/WindowTest.h"

namespace wl {
namespace {

using Result = test::GameRun;

Result RunGame(const std::string& args, const std::string& env = {}) { return test::RunGame(WAKELINE_BINARY, args, env); }

bool IsWater(const Color& c) { return c.b > c.r + 0.25f && c.b > 0.5f && c.g > c.r; }
bool IsWood(const Color& c) { return c.r > c.b + 0.15f && c.g > c.b && c.r > 0.25f && c.r < 0.9f; }

class WindowCommandLine : public test::ScreenTest {
protected:
    WindowCommandLine() : ScreenTest("") {}
    // Some of these are about having no display; each screenshot test skips by itself.
    void SetUp() override {}
};

TEST_F(WindowCommandLine, ScreenshotOfTheDemoSceneShowsSeaBoatInterfaceAndDetail) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    const test::PixelImage img =
        Shot("", 30, test::ShotOptions().Named("demo-scene").InWindow("360x640").WithArgs("--demo --summary"));
    ASSERT_EQ(lastRun().status, 0) << lastRun().out;
    EXPECT_NE(lastRun().out.find("frames=30 "), std::string::npos) << lastRun().out;
    ASSERT_FALSE(img.empty());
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
    EXPECT_GT(img.FractionWhere(bar, panel), 0.3f);
    EXPECT_GT(img.FractionWhere(bar, test::White), 0.03f);
    EXPECT_LT(img.FractionWhere(img.Fraction(0.05f, 0.12f, 0.95f, 0.2f), test::White), 0.01f) << "text only where the bar is";
}

TEST_F(WindowCommandLine, ScreenshotOfAPilotedRunShowsWaterHazardsAndTheDistance) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    // The pilot starts its run some 290 frames in, after the consent dialog;
    // the rest leaves the distance counter time to come down. Frames step
    // exactly and the desktop's pointer is kept out, so every machine draws
    // this same picture.
    const test::PixelImage img =
        Shot("", 450, test::ShotOptions().Named("run").WithArgs("--skip-intro --autoplay --summary").Drawing(0));
    ASSERT_EQ(lastRun().status, 0) << lastRun().out;
    EXPECT_NE(lastRun().out.find("runs=1 "), std::string::npos) << "the pilot started a run: " << lastRun().out;
    ASSERT_FALSE(img.empty());
    ASSERT_EQ(img.width(), 540);
    ASSERT_EQ(img.height(), 960);
    // The water, blue over red, covers most of the screen below the middle, round the boat and what comes down.
    const auto water = [](const Color& c) { return c.b > c.r + 0.05f && c.b >= c.g; };
    const float waterBelow = img.FractionWhere(img.Fraction(0, 0.55f, 1, 1), water);
    EXPECT_GT(waterBelow, 0.6f);
    // Rocks, the boat, coins and the wake break it up: far from a flat picture,
    // and not all water up the screen either.
    EXPECT_GT(img.GreyDeviation(), 0.05f);
    const float waterAbove = img.FractionWhere(img.Fraction(0, 0.1f, 1, 0.6f), water);
    EXPECT_LT(waterAbove, 0.97f) << "hazards up the screen";
    // The distance counter has come down: text in the top centre, white at
    // low speed and warming to yellow and orange-red as the boat speeds up;
    // no white text in the same band further down.
    const auto white = [](const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    const auto counter = [](const Color& c) { return c.r > 0.85f && c.g > 0.35f && c.r >= c.g && c.g >= c.b; };
    const float textAtTop = img.FractionWhere(img.Fraction(0.3f, 0.01f, 0.7f, 0.08f), counter);
    const float textBelow = img.FractionWhere(img.Fraction(0.3f, 0.4f, 0.7f, 0.47f), white);
    EXPECT_GT(textAtTop, 0.04f);
    EXPECT_LT(textBelow, 0.01f);
}

TEST_F(WindowCommandLine, ScreenshotOfARunShowsABrightSea) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    // By frame 130 the pilot has left the menu and the run is under way.
    const test::PixelImage img =
        Shot("", 130,
             test::ShotOptions().Named("game-run").InWindow("360x640").WithArgs("--skip-intro --autoplay").Drawing(0));
    ASSERT_EQ(lastRun().status, 0) << lastRun().out;
    ASSERT_FALSE(img.empty());

    // A clear, sunny blue: not the murky grey-teal of an unlit sea.
    const auto brightSea = [](const Color& c) {
        return c.b > 0.7f && c.b > c.r + 0.35f && c.g > c.r + 0.15f && c.grayscale() > 0.4f;
    };
    const auto lower = img.Fraction(0, 0.5f, 1, 1);
    EXPECT_GT(img.FractionWhere(lower, brightSea), 0.7f) << "the sea fills the lower half";
    EXPECT_LT(img.FractionWhere(lower, [](const Color& c) { return c.grayscale() < 0.2f; }), 0.01f) << "no dark patches";
    EXPECT_GT(img.GreyDeviation(), 0.04f) << "waves, clouds and boat: not a flat fill";
}

// A window asked larger than the screen opens whole on it: the same shape,
// as large as the screen's free area allows, nothing of it off screen.
TEST_F(WindowCommandLine, AWindowLargerThanTheScreenFitsOnItKeepingItsShape) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xvfb-run for a 1920x1080 screen";
    test::TempFolder data;
    const Result r = RunGame("--window 720x1280 --frames 3 --verbose --data-dir " + data.path().string(),
                             "xvfb-run -a -s '-screen 0 1920x1080x24' env -u WAYLAND_DISPLAY");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::size_t line = r.out.find("window: ");
    ASSERT_NE(line, std::string::npos) << r.out;
    int w = 0, h = 0, x = -1, y = -1;
    ASSERT_EQ(std::sscanf(r.out.c_str() + line, "window: %dx%d at %d,%d", &w, &h, &x, &y), 4) << r.out;
    EXPECT_EQ(h, 1080) << r.out;
    EXPECT_NEAR(w, 1080 * 720 / 1280, 1) << "the shape of 720x1280\n" << r.out;
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, 1920);
    EXPECT_LE(y + h, 1080);
}

// A machine without a working sound card plays silently with one line of
// ours saying so, and nothing of the sound library's own.
TEST_F(WindowCommandLine, NoSoundCardIsOneWarningOfOurs) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    test::TempFolder data;
    const Result r = RunGame("--frames 3 --data-dir " + data.path().string(),
                             "env SDL_AUDIODRIVER=alsa ALSA_CARD=WakelineNoSuchCard");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    const std::size_t warning = r.out.find("[warning] audio: no output device");
    ASSERT_NE(warning, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("audio", r.out.find('\n', warning)), std::string::npos) << "one line\n" << r.out;
}

TEST_F(WindowCommandLine, NoDisplayIsAClearErrorNamingHeadless) {
    test::TempFolder data;
    const Result r = RunGame("--frames 5 --data-dir " + data.path().string(),
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST_F(WindowCommandLine, ADisplayThatCannotBeOpenedIsNamed) {
    test::TempFolder data;
    const Result r = RunGame("--frames 5 --data-dir " + data.path().string(),
                             "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.rfind("[error] cannot open the game window: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("the X display \":999\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line, nothing from probing other displays\n" << r.out;
}

// The folder exists, the file cannot be made in it: the system's reason.
TEST_F(WindowCommandLine, AScreenshotThatCannotBeWrittenSaysWhy) {
    if (!test::HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    test::TempFolder data;
    const Result r = RunGame("--frames 2 --screenshot /proc/wakeline-shot.png --data-dir " + data.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("[error] screenshot: could not write /proc/wakeline-shot.png: No such file or directory"),
              std::string::npos)
        << r.out;
}

TEST_F(WindowCommandLine, ScreenshotNeedsAWindow) {
    const Result r = RunGame("--headless --screenshot x.png --frames 2");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("--screenshot"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace wl
