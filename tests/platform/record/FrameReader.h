#pragma once
// One picture of a video file, decoded with FFmpeg's libraries into RGB rows
// from the top, to judge a recording by what it shows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wl::test {

struct VideoFrame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
    std::string error;              // why there is no picture
    bool empty() const { return rgb.empty(); }
    // The mean colour of the part [x0, x1) x [y0, y1), in fractions of the
    // picture measured from the top left; channels 0 to 255.
    struct Mean {
        double r = 0, g = 0, b = 0;
    };
    Mean MeanOf(double x0, double y0, double x1, double y1) const;
};

// The picture `index` (0 the first) of the file's video stream.
VideoFrame ReadVideoFrame(const std::filesystem::path& file, int index);

}  // namespace wl::test
