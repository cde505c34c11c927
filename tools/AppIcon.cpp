/*
 * Draws the icon by formula and stores it once per size. WriteAll takes each size in turn: Render
 * samples Paint, which gives the colour at a fractional position, so no bitmap is ever scaled; the
 * pixels are then encoded to PNG in memory and handed to AtomicFile under the path from FileOf.
 * The first failure ends the run with a message in error, and the sizes already written stay.
 */
#include "tools/AppIcon.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/storage/AtomicFile.h"

namespace wl::tools {
namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The picture at (u, v) in [0, 1], v down: the intro clip's colours.
Rgba Paint(float u, float v) {
    // A rounded square with a margin, as desktop icons are.
    constexpr float margin = 0.04f, radius = 0.2f;
    // How far the point lies beyond an inner square of half-width 0.26; up to radius away still
    // counts as inside. At v = 0.5 the edges are at u = 0.04 and 0.96, while (0.92, 0.92) gives
    // 0.16 on both axes, 0.226 away, and is cut off.
    const float qx = std::max(std::fabs(u - 0.5f) - (0.5f - margin - radius), 0.0f);
    const float qy = std::max(std::fabs(v - 0.5f) - (0.5f - margin - radius), 0.0f);
    if (std::sqrt(qx * qx + qy * qy) > radius) return {};

    const Rgba top{0.20f, 0.78f, 0.92f, 1}, bottom{0.05f, 0.45f, 0.75f, 1};
    const Rgba foam{1, 1, 1, 1}, hull{0.62f, 0.36f, 0.16f, 1}, deck{0.85f, 0.62f, 0.35f, 1};
    Rgba c = Mix(top, bottom, v);
    // Two bands of light across the water.
    for (const float band : {0.22f, 0.36f}) {
        const float d = std::fabs(v - band - std::sin(u * 9.0f) * 0.015f);
        if (d < 0.018f) c = Mix(c, {0.85f, 0.97f, 1.0f, 1}, 0.5f * (1.0f - d / 0.018f));
    }
    // The boat: a pointed hull with a lighter deck, bow up.
    constexpr float boatX = 0.5f, boatY = 0.47f, halfLength = 0.24f, halfBeam = 0.11f;
    // The wake: a widening V of foam from the stern.
    const float stern = boatY + halfLength * 0.8f;
    // The V starts 0.06 above the stern, so the hull, drawn later, hides its blunt tip. At dy =
    // 0.2 the arms are 0.16 either side of the boat.
    const float dy = v - stern + 0.06f;
    if (dy > 0) {
        const float spread = dy * 0.55f + 0.05f;
        const float edge = std::fabs(std::fabs(u - boatX) - spread);
        if (edge < 0.028f) c = Mix(c, foam, (1.0f - edge / 0.028f) * std::max(0.0f, 1.0f - dy / 0.45f));
    }
    const float bx = (u - boatX) / halfBeam, by = (v - boatY) / halfLength;
    // by runs from -1 at the bow to 1 at the stern: the width factor is 0.1 at the bow, 1 in the
    // middle and 0.7 at the stern.
    const float halfWidth = by < 0 ? 1.0f + by * 0.9f : 1.0f - by * by * 0.3f;
    if (by > -1.0f && by < 1.0f && std::fabs(bx) < halfWidth) c = std::fabs(bx) < halfWidth * 0.6f ? deck : hull;
    return c;
}

}  // namespace

const std::vector<int>& AppIcon::Sizes() {
    static const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

std::vector<std::uint8_t> AppIcon::Render(int size) {
    // Four by four samples a pixel: smooth edges at 16 pixels as at 512.
    constexpr int samples = 4;
    std::vector<std::uint8_t> rgba(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Rgba s = Paint((float(x) + (float(sx) + 0.5f) / samples) / float(size),
                                         (float(y) + (float(sy) + 0.5f) / samples) / float(size));
                    // Colours weighted by coverage, so edges do not darken.
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                }
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            const auto byte = [](float f) { return std::uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
            // With 4 of 16 samples covered in a colour of 1.0, sum.r / sum.a is still 1.0 and
            // alpha is 64. An uncovered pixel would divide by zero, so it keeps the buffer's
            // zeros.
            if (sum.a > 0) {
                p[0] = byte(sum.r / sum.a);
                p[1] = byte(sum.g / sum.a);
                p[2] = byte(sum.b / sum.a);
            }
            p[3] = byte(sum.a / float(samples * samples));
        }
    return rgba;
}

std::filesystem::path AppIcon::FileOf(const std::filesystem::path& folder, int size) {
    const std::string n = std::to_string(size);
    return folder / "hicolor" / (n + "x" + n) / "apps" / "wakeline.png";
}

bool AppIcon::WriteAll(const std::filesystem::path& folder, std::string& error) {
    for (const int size : Sizes()) {
        const std::vector<std::uint8_t> rgba = Render(size);
        std::string png;
        // Captures nothing, so it converts to the plain function pointer stb needs; the string
        // travels as context, and appending copes with output in several pieces.
        const auto append = [](void* context, void* data, int n) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(n));
        };
        const std::filesystem::path file = FileOf(folder, size);
        if (!stbi_write_png_to_func(append, &png, size, size, 4, rgba.data(), size * 4)) {
            error = "cannot encode " + file.string();
            return false;
        }
        if (!AtomicFile::WriteAtomic(file, png, &error)) return false;
    }
    return true;
}

}  // namespace wl::tools
