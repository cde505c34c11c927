#include "platform/sdl/PngFile.h"

#include <stb_image_write.h>

#include <string>

#include "engine/storage/AtomicFile.h"

namespace wl {

bool PngFile::Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                    std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no image to write to " + path.string();
        return false;
    }
    // Encoded in memory and written the way saves are, so a full disk leaves
    // no half picture behind and its failure is told like theirs.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode " + path.string();
        return false;
    }
    return AtomicFile::WriteAtomic(path, png, &error);
}

}  // namespace wl
