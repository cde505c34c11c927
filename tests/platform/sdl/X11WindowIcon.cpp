/*
 * Fetches the icon property of an SDL window from the X server, through the native handles SDL
 * supplies, and unpacks it into a size and pixels.
 */
#include "tests/platform/sdl/X11WindowIcon.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace wl::test {

// _NET_WM_ICON: width, height, then the pixels, each in a long.
IconPixels ReadWindowIcon(SDL_Window* window) {
    IconPixels icon;
    SDL_SysWMinfo info;
    // SDL refuses the query unless the caller's version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return icon;
    Display* display = info.info.x11.display;
    XSync(display, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, info.info.x11.window, property, 0, 1L << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success || !data)
        return icon;
    // Xlib hands 32-bit items back as longs, 8 bytes each on 64-bit Linux, so the values are
    // stepped through as unsigned long.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    if (count >= 2) {
        icon.width = static_cast<long>(values[0]);
        icon.height = static_cast<long>(values[1]);
        icon.argb.assign(values + 2, values + count);
    }
    XFree(data);
    return icon;
}

}  // namespace wl::test
