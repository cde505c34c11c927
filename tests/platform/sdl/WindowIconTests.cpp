// The game's window carries the game's icon, as the window manager reads it
// (the X11 property desktops show in task bars and switchers).
#include <gtest/gtest.h>

#include "platform/sdl/WindowIcon.h"
#include "tests/platform/sdl/WindowTest.h"
#include "tests/platform/sdl/X11WindowIcon.h"

namespace wl {
namespace {

class WindowIconTest : public test::WindowTest {};

TEST_F(WindowIconTest, TheWindowShowsTheGamesIcon) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    const test::IconPixels icon = test::ReadWindowIcon(window);
    ASSERT_EQ(icon.width, 128) << "the window manager was given the 128-pixel icon";
    ASSERT_EQ(icon.height, 128);
    // At does not check its index, so the size is asserted before any pixel is read.
    ASSERT_EQ(icon.argb.size(), 128u * 128u);
    // Each value is 0xAARRGGBB: 0xFF204080 gives alpha 255, red 32 and blue 128.
    const auto alpha = [](unsigned long p) { return (p >> 24) & 0xff; };
    const auto red = [](unsigned long p) { return (p >> 16) & 0xff; };
    const auto blue = [](unsigned long p) { return p & 0xff; };
    EXPECT_EQ(alpha(icon.At(0, 0)), 0u) << "rounded corners are see-through";
    const unsigned long water = icon.At(20, 64), boat = icon.At(64, 64);
    EXPECT_EQ(alpha(water), 255u);
    // The values are unsigned, so the margin is added on the right; a subtraction on the left
    // could wrap round to a huge number and pass.
    EXPECT_GT(blue(water), red(water) + 80) << "bright water round the boat";
    EXPECT_GT(red(boat), blue(boat) + 60) << "the wooden boat in the middle";
}

TEST(WindowIcon, AMissingPictureIsAReasonNotACrash) {
    std::string error;
    // The null window means this runs without a display: the unreadable picture alone must make
    // Apply return false and name the path in error.
    EXPECT_FALSE(WindowIcon::Apply(nullptr, "/nonexistent/wakeline.png", error));
    EXPECT_NE(error.find("/nonexistent/wakeline.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace wl
