#pragma once
// Where a window opens: whole on the screen's free area (without the desktop's
// panels), title bar and frame included, at the size asked when it fits and
// otherwise as large as fits with the same shape, centred on that area.
#include <SDL.h>

namespace wl {

// The window manager's frame round the window's drawing area.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The drawing area's place and size, in the area's coordinates.
SDL_Rect FitWindow(int width, int height, const SDL_Rect& area, const WindowFrame& frame = {});

}  // namespace wl
