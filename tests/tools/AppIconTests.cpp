// The icon the build renders: at every hicolor size, a see-through rounded
// square round bright water with the wooden boat in the middle, as a file.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "engine/storage/Application.h"
#include "tools/AppIcon.h"

using wl::tools::AppIcon;

namespace {

struct Pixel {
    int r, g, b, a;
};
// u and v are fractions of the width and height and must stay below 1, since 1 would index the
// next row or run past the end. At size 16, (0.2, 0.5) truncates to pixel (3, 8), byte offset (8 *
// 16 + 3) * 4 = 524.
Pixel At(const std::vector<std::uint8_t>& rgba, int size, float u, float v) {
    const int x = static_cast<int>(u * float(size)), y = static_cast<int>(v * float(size));
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(AppIcon, EverySizeShowsTheBoatOnWaterInARoundedSquare) {
    for (const int size : AppIcon::Sizes()) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> rgba = AppIcon::Render(size);
        // Fatal on a mismatch, because At indexes the buffer unchecked.
        ASSERT_EQ(rgba.size(), std::size_t(size) * std::size_t(size) * 4);
        EXPECT_EQ(At(rgba, size, 0, 0).a, 0) << "the corner is see-through";
        const Pixel water = At(rgba, size, 0.2f, 0.5f), boat = At(rgba, size, 0.5f, 0.45f);
        EXPECT_EQ(water.a, 255);
        EXPECT_GT(water.b, water.r + 80) << "water";
        EXPECT_GT(boat.r, boat.b + 60) << "wood";
    }
}

// stbi_info takes the size from the header without decoding the pixels, so this checks that each
// file exists with the right dimensions; the drawing is checked above.
TEST(AppIcon, TheBuildWroteEverySizeAsAPng) {
    for (const int size : AppIcon::Sizes()) {
        const auto file = AppIcon::FileOf(wl::Application::generatedDataPath() / "icons", size);
        int w = 0, h = 0, channels = 0;
        ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &channels)) << file;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
}

}  // namespace
