// Where the window opens on a screen's free area, with and without a window
// manager's frame round it.
#include <gtest/gtest.h>

#include "platform/sdl/WindowPlacement.h"

namespace wl {
namespace {

// Runs FitWindow over a table of asked sizes, free areas and frames, and judges each answer twice.
// The first four checks want the exact rectangle, which leaves the frame out. The last four add
// the frame and want the whole inside the free area, so a new row whose expected rectangle sticks
// out fails too.
TEST(WindowPlacement, TheWindowFitsWholeOnTheFreeAreaKeepingItsShape) {
    struct Case {
        const char* what;
        int w, h;
        SDL_Rect area;
        WindowFrame frame;
        SDL_Rect expected;
    };
    // The frame's share comes off before scaling: 1048 less 30 and 2 leaves 1016, the width is
    // 1016 * 720 / 1280 = 571.5, cut to 571, and y is 32 + 30 = 62.
    const Case cases[] = {
        {"fits: asked size, centred", 540, 960, {0, 0, 1920, 1080}, {}, {690, 60, 540, 960}},
        {"too tall: height fills, width follows", 720, 1280, {0, 0, 1920, 1080}, {}, {656, 0, 607, 1080}},
        {"too wide", 3840, 1080, {0, 0, 1920, 1080}, {}, {0, 270, 1920, 540}},
        {"title bar and a top panel stay on screen", 720, 1280, {0, 32, 1920, 1048}, {30, 2, 2, 2},
         {674, 62, 571, 1016}},
        {"the second monitor's area", 720, 1280, {1920, 0, 1366, 768}, {}, {2387, 0, 432, 768}},
        {"fits with its frame: only centred", 400, 300, {0, 0, 1366, 768}, {30, 2, 2, 2}, {483, 248, 400, 300}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = FitWindow(c.w, c.h, c.area, c.frame);
        EXPECT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_EQ(r.w, c.expected.w) << c.what;
        EXPECT_EQ(r.h, c.expected.h) << c.what;
        // Frame included, nothing outside the area.
        EXPECT_GE(r.x - c.frame.left, c.area.x) << c.what;
        EXPECT_GE(r.y - c.frame.top, c.area.y) << c.what;
        EXPECT_LE(r.x + r.w + c.frame.right, c.area.x + c.area.w) << c.what;
        EXPECT_LE(r.y + r.h + c.frame.bottom, c.area.y + c.area.h) << c.what;
    }
}

}  // namespace
}  // namespace wl
