#include "tests/platform/sdl/X11Windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace wl::test {
namespace {

// Other tests' windows come and go on the shared display while the list is
// read: a window gone by the time it is asked about is no error of ours
// (Xlib's own handler would end the test process).
int IgnoreVanishedWindows(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::vector<std::string> TopLevelWindowNames() {
    std::vector<std::string> names;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return names;
    XErrorHandler before = XSetErrorHandler(IgnoreVanishedWindows);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XTextProperty text{};
            if (XGetWMName(display, children[i], &text) && text.value) {
                names.emplace_back(reinterpret_cast<const char*>(text.value));
                XFree(text.value);
            }
        }
        if (children) XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(before);
    XCloseDisplay(display);
    return names;
}

bool WanderPointer(const std::atomic<bool>& wandering, int pauseMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const int w = DisplayWidth(display, DefaultScreen(display)), h = DisplayHeight(display, DefaultScreen(display));
    for (int i = 0; wandering; ++i) {
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, (i * 37) % w, (i * 53) % h);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    XCloseDisplay(display);
    return true;
}

}  // namespace wl::test
