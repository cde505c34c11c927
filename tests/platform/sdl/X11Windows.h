#pragma once
// The names of the windows on the X display, as a window manager sees them.
// Kept apart from the tests: Xlib's macros clash with the engine's names.
#include <string>
#include <vector>

namespace wl::test {

// Empty when there is no X display.
std::vector<std::string> TopLevelWindowNames();

}  // namespace wl::test
