/*
 * Gives each drawing test its own platform and a cleared set of statics, then turns what was
 * rendered into an image to check. The constructor fills options_, SetUp creates the platform from
 * them, and TearDown destroys it; drawing and reading back work only in between.
 */
#include "tests/platform/sdl/WindowTest.h"

#include <cstdlib>

#include "engine/base/Statics.h"
#include "engine/render/Screen.h"

namespace wl::test {

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

WindowTest::WindowTest() {
    options_.width = WIDTH;
    options_.height = HEIGHT;
    options_.hidden = true;
    options_.audio = false;
    options_.pauseOnFocusLoss = false;
}

void WindowTest::SetUp() {
    if (!HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    Statics::ResetAll();
    std::string error;
    platform_ = SdlPlatform::Create(options_, error);
    ASSERT_TRUE(platform_) << error;
}

void WindowTest::TearDown() {
    platform_.reset();
    Statics::ResetAll();
}

PixelImage WindowTest::Draw() {
    renderer().Render();
    return PixelImage(Screen::width(), Screen::height(), renderer().ReadScreen(Screen::width(), Screen::height()));
}

PixelImage WindowTest::Run(int frames) {
    for (int i = 0; i < frames; ++i) {
        platform().PumpEvents();
        engine().Step();
        // The last frame is read before any Present, since a buffer swap may leave the back buffer
        // undefined.
        if (i + 1 < frames) platform().Present();
    }
    return PixelImage(Screen::width(), Screen::height(), renderer().ReadScreen(Screen::width(), Screen::height()));
}

}  // namespace wl::test
