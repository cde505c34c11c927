#include "platform/sdl/PngFile.h"

#include <stb_image_write.h>

#include <system_error>

namespace wl {

bool PngFile::Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                    std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no image to write to " + path.string();
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace wl
