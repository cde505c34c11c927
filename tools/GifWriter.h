#pragma once
// Writes an animated, endlessly looping GIF frame by frame with giflib, into a
// temporary file that replaces the target only once it is complete.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wl::tools {

struct Rgb {
    std::uint8_t r, g, b;
};

class GifWriter {
public:
    // `palette` has at most 256 colours; frames hold indices into it.
    GifWriter(std::filesystem::path target, int width, int height, std::vector<Rgb> palette);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // One frame shown for `centiseconds`; false (with error()) on failure.
    bool AddFrame(const std::vector<std::uint8_t>& indices, int centiseconds);
    // Finishes the file and puts it in place.
    bool Close();
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what, int code);

    std::filesystem::path target_, temp_;
    int width_, height_;
    void* gif_ = nullptr;
    std::string error_;
};

}  // namespace wl::tools
