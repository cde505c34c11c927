/*
 * Loads a screenshot into a flat RGBA byte buffer and reduces rectangles of it to single numbers
 * that the screen tests compare with thresholds. Fraction turns shares of the image into a pixel
 * region, and FractionWhere and Mean walk that region through At, which converts four bytes into a
 * Color. Regions are not clipped to the picture, so a caller has to keep them inside it.
 */
#include "tests/platform/sdl/PixelImage.h"

#include <stb_image.h>

#include <cmath>

namespace wl::test {

PixelImage::PixelImage(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

PixelImage PixelImage::Load(const std::filesystem::path& png) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image return four bytes per pixel whatever the PNG holds, which
    // the size computed below relies on.
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    if (!data) return {};
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return PixelImage(w, h, std::move(rgba));
}

Color PixelImage::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return Color::FromBytes(rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]);
}

PixelRegion PixelImage::Fraction(float x0, float y0, float x1, float y1) const {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    return {static_cast<int>(x0 * w), static_cast<int>(y0 * h), static_cast<int>(x1 * w), static_cast<int>(y1 * h)};
}

float PixelImage::FractionWhere(const PixelRegion& r, const std::function<bool(const Color&)>& test) const {
    long hits = 0, total = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            ++total;
            if (test(At(x, y))) ++hits;
        }
    // An empty region gives 0, so a less-than check passes on it while a greater-than check fails.
    return total > 0 ? static_cast<float>(hits) / static_cast<float>(total) : 0.0f;
}

Color PixelImage::Mean(const PixelRegion& r) const {
    double red = 0, green = 0, blue = 0;
    long n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) {
            const Color c = At(x, y);
            red += c.r;
            green += c.g;
            blue += c.b;
        }
    if (n == 0) return Color::black();
    const auto d = static_cast<double>(n);
    return {static_cast<float>(red / d), static_cast<float>(green / d), static_cast<float>(blue / d), 1};
}

float PixelImage::GreyDeviation() const {
    double sum = 0, sq = 0;
    const long n = static_cast<long>(width_) * height_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const double g = At(x, y).grayscale();
            sum += g;
            sq += g * g;
        }
    if (n == 0) return 0.0f;
    const double mean = sum / static_cast<double>(n);
    // Mean of the squares minus the square of the mean: half the pixels at 0 and half at 1 give
    // 0.5 - 0.25, so a deviation of 0.5. Rounding can take a flat picture slightly below zero,
    // where sqrt would give NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean)));
}

// Made here: the game refuses to write a screenshot into a missing folder.
std::filesystem::path TestOutputDir() {
    std::filesystem::create_directories(WAKELINE_TEST_OUTPUT_DIR);
    return WAKELINE_TEST_OUTPUT_DIR;
}

}  // namespace wl::test
