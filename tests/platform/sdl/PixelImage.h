#pragma once
// A read-back frame for the screen tests: RGBA rows from the top, with the
// few statistics the tests judge a picture by.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace wl::test {

struct PixelRegion {
    int x0, y0, x1, y1;  // pixels from the top-left, end exclusive
};

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height, std::vector<std::uint8_t> rgba);
    // Empty when the file cannot be read.
    static PixelImage Load(const std::filesystem::path& png);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return rgba_.empty(); }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

    Color At(int x, int y) const;
    // A region by fractions of the image, top-left origin.
    PixelRegion Fraction(float x0, float y0, float x1, float y1) const;
    float FractionWhere(const PixelRegion& r, const std::function<bool(const Color&)>& test) const;
    // The average colour of a region.
    Color Mean(const PixelRegion& r) const;
    // Standard deviation of the grey level over the whole image, 0..1.
    float GreyDeviation() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// Where screen tests keep their pictures: beside the test binary in the build tree.
std::filesystem::path TestOutputDir();

}  // namespace wl::test
