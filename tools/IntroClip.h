#pragma once
// The intro clip: an animated title card of about six seconds — the name
// fading in over bright water while a small boat rises up the frame,
// leaving its wake.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/GifWriter.h"

namespace wl::tools {

class IntroClip {
public:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 640;
    static constexpr int FRAMES = 72;
    static constexpr int CENTISECONDS_PER_FRAME = 8;  // 12.5 frames per second, 5.76 s

    // Renders with the title set in `font` (a TrueType file); false with a
    // message when the font can't be read or the file can't be written.
    static bool Write(const std::filesystem::path& target, const std::filesystem::path& font, std::string& error);

    // The fixed palette: a 6x7x6 colour cube, then greys.
    static std::vector<Rgb> Palette();
    static std::uint8_t Nearest(float r, float g, float b);
};

}  // namespace wl::tools
