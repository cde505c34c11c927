#include "platform/sdl/WindowPlacement.h"

#include <algorithm>

namespace wl {

SDL_Rect FitWindow(int width, int height, const SDL_Rect& area, const WindowFrame& frame) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int roomW = std::max(area.w - frame.left - frame.right, 1);
    const int roomH = std::max(area.h - frame.top - frame.bottom, 1);
    if (width > roomW || height > roomH) {
        // The side that overflows most sets the scale; the other follows it
        // rounded down, so the window never pokes past the area.
        if (static_cast<long long>(width) * roomH > static_cast<long long>(height) * roomW) {
            height = std::max(1, static_cast<int>(static_cast<long long>(height) * roomW / width));
            width = roomW;
        } else {
            width = std::max(1, static_cast<int>(static_cast<long long>(width) * roomH / height));
            height = roomH;
        }
    }
    return {area.x + frame.left + (roomW - width) / 2, area.y + frame.top + (roomH - height) / 2, width, height};
}

}  // namespace wl
