#pragma once
// The names of the windows on the X display, as a window manager sees them.
// Kept apart from the tests: Xlib's macros clash with the engine's names.
#include <atomic>
#include <string>
#include <vector>

namespace wl::test {

// Empty when there is no X display.
std::vector<std::string> TopLevelWindowNames();

// Moves the display's pointer all over the screen as a restless hand on the
// mouse would, a step every `pauseMs`, until `wandering` turns false; false
// without an X display.
bool WanderPointer(const std::atomic<bool>& wandering, int pauseMs);

}  // namespace wl::test
