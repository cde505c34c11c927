/*
 * Stores the reported surface size, each side raised to at least one pixel, and restores the
 * defaults on reset.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace wl {

void Screen::ResetStatics() {
    width_ = DEFAULT_WIDTH;
    height_ = DEFAULT_HEIGHT;
    dpi_ = DEFAULT_DPI;
}

void Screen::SetResolution(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace wl
