#pragma once
// Writes RGBA pixels (top row first) as a PNG file: screenshots and test outputs.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace wl {

class PngFile {
public:
    // False with the reason in `error`; creates missing parent folders.
    static bool Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                      std::string& error);
};

}  // namespace wl
