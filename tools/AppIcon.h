#pragma once
// The game's icon, drawn from the same art as the intro clip: the wooden boat
// pointing up bright water, its wake behind it, on a rounded square. Rendered
// at each size the desktop's hicolor theme asks for, as PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wl::tools {

class AppIcon {
public:
    static const std::vector<int>& Sizes();

    // RGBA pixels, top row first, `size` by `size`.
    static std::vector<std::uint8_t> Render(int size);

    // Writes FOLDER/hicolor/NxN/apps/wakeline.png for every size; false with a
    // message when a file can't be written.
    static bool WriteAll(const std::filesystem::path& folder, std::string& error);

    // FOLDER/hicolor/NxN/apps/wakeline.png.
    static std::filesystem::path FileOf(const std::filesystem::path& folder, int size);
};

}  // namespace wl::tools
