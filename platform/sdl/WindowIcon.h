#pragma once
// The window's icon: the game's own, as the build renders it for the desktop.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace wl {

class WindowIcon {
public:
    // The PNG the window uses: generatedDataPath()/icons/hicolor/128x128/apps/wakeline.png.
    static std::filesystem::path File();

    // Sets `window`'s icon from a PNG; false with the reason when it cannot be read.
    static bool Apply(SDL_Window* window, const std::filesystem::path& png, std::string& error);
};

}  // namespace wl
