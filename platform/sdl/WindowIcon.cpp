/*
 * Locates the icon PNG under the generated data path and turns it, through stb_image and a
 * temporary SDL surface, into the window's icon.
 */
#include "platform/sdl/WindowIcon.h"

#include <stb_image.h>

#include <memory>

#include "engine/storage/Application.h"

namespace wl {

std::filesystem::path WindowIcon::File() {
    return Application::generatedDataPath() / "icons" / "hicolor" / "128x128" / "apps" / "wakeline.png";
}

bool WindowIcon::Apply(SDL_Window* window, const std::filesystem::path& png, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the row length of width *
    // 4 below relies on (128 pixels make 512 bytes).
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(png.c_str(), &width, &height, &channels, 4),
                                                           stbi_image_free);
    if (!pixels) {
        error = "cannot read " + png.string() + " (" + stbi_failure_reason() + ")";
        return false;
    }
    // Bytes R, G, B, A in memory whatever the machine's byte order.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make the icon's picture (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    // The surface only borrows the memory of `pixels`, so it is freed first; SDL keeps its own
    // copy of the icon.
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace wl
