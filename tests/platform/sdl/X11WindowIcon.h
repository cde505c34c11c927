#pragma once
// Reads a window's icon as the X11 window manager sees it. Kept apart from
// the tests: Xlib's macros clash with the engine's names.
#include <SDL.h>

#include <vector>

namespace wl::test {

struct IconPixels {
    long width = 0, height = 0;
    std::vector<unsigned long> argb;  // one 0xAARRGGBB value a pixel
    unsigned long At(long x, long y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

// Empty when the window is not an X11 one or has no icon.
IconPixels ReadWindowIcon(SDL_Window* window);

}  // namespace wl::test
