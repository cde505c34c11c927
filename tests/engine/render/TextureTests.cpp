// A texture's pixels replaced in part: only the part is copied, clipped to
// the texture, and the change names it for the backend's upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace wl {
namespace {

// SetPixels with a region takes a picture the size of the whole texture and copies just the region
// out of it, whereas PastePixels in the next test takes the region's own bytes.
TEST(TexturePart, CopiesOnlyThePartClippedToTheTextureAndNamesItAsTheChange) {
    Texture texture(4, 3);
    ASSERT_TRUE(texture.SetPixels(std::vector<std::uint8_t>(4 * 3 * 4, 1)));
    texture.Apply();
    EXPECT_EQ(texture.lastChange(), texture.whole());

    std::vector<std::uint8_t> picture(4 * 3 * 4, 9);
    // Column 2 leaves 4 - 2 = 2 columns and row 1 leaves 3 - 1 = 2 rows, so the 5 by 5 request is
    // clipped to 2 by 2 at the same corner.
    const TextureRegion reaching{2, 1, 5, 5};  // past the right and the top
    ASSERT_TRUE(texture.SetPixels(picture, reaching));
    texture.Apply(reaching);
    EXPECT_EQ(texture.lastChange(), (TextureRegion{2, 1, 2, 2}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(texture.pixels()[static_cast<std::size_t>(y * 4 + x) * 4], x >= 2 && y >= 1 ? 9 : 1)
                << x << "," << y;

    const int version = texture.version();
    // Eight bytes would be plenty for this one pixel, but the size is checked against the whole
    // picture's 48 bytes, so the call is refused and the old 1 stays.
    EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(8, 5), {0, 0, 1, 1})) << "not a whole picture";
    EXPECT_EQ(texture.pixels()[0], 1);
    // The region ends at -3 + 2 = -1 on both axes, short of the texture. Apply still counts as a
    // change: the version goes up by one with an empty region.
    texture.Apply({-3, -3, 2, 2});
    EXPECT_TRUE(texture.lastChange().empty()) << "wholly outside: nothing to upload";
    EXPECT_EQ(texture.version(), version + 1);
}

TEST(TexturePart, PastesAPartsOwnPixelsIntoItsRegionAndRefusesWhatDoesNotFit) {
    Texture texture(4, 3);
    EXPECT_FALSE(texture.PastePixels({0, 0, 1, 1}, std::vector<std::uint8_t>(4, 9))) << "no pixels yet";
    ASSERT_TRUE(texture.SetPixels(std::vector<std::uint8_t>(4 * 3 * 4, 1)));
    // Two columns by two rows: 2, 3 on row 1 and 4, 5 on row 2.
    std::vector<std::uint8_t> part;
    // Each value fills the four bytes of one RGBA pixel, so checking the pixel's last byte below
    // also shows that pixels did not slip by a few bytes.
    for (std::uint8_t v : {2, 3, 4, 5}) part.insert(part.end(), 4, v);
    ASSERT_TRUE(texture.PastePixels({1, 1, 2, 2}, part));
    const int expected[3][4] = {{1, 1, 1, 1}, {1, 2, 3, 1}, {1, 4, 5, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(texture.pixels()[static_cast<std::size_t>(y * 4 + x) * 4 + 3], expected[y][x]) << x << "," << y;

    struct Case {
        const char* name;
        TextureRegion region;
        std::size_t bytes;
    };
    // Nothing is clipped here. The first three have the right byte count, so their position alone
    // refuses them: 3 + 2 passes column 4, and 2 + 2 passes row 3. The last one fits, but needs 16
    // bytes.
    for (const Case& c : {Case{"past the right", {3, 0, 2, 1}, 8}, Case{"past the top", {0, 2, 1, 2}, 8},
                          Case{"before the left", {-1, 0, 1, 1}, 4}, Case{"bytes short of the region", {0, 0, 2, 2}, 12}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(texture.PastePixels(c.region, std::vector<std::uint8_t>(c.bytes, 9)));
    }
    EXPECT_EQ(std::count(texture.pixels().begin(), texture.pixels().end(), 9), 0) << "nothing refused was written";
}

// An alpha texture keeps one byte a pixel, its alpha, and reads back white;
// whole pictures and parts are sized in its bytes.
TEST(AlphaTexture, KeepsOnlyAlphaAByteAPixelAndReadsBackWhite) {
    Texture texture(4, 2, "alpha", TextureFormat::Alpha8);
    EXPECT_EQ(texture.bytesPerPixel(), 1);
    texture.SetPixel(1, 1, Color(0.2f, 0.4f, 0.6f, 0.5f));
    ASSERT_EQ(texture.pixels().size(), 8u);
    // One byte a pixel puts (1, 1) at 1 * 4 + 1 = 5, and 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(texture.pixels()[5], 128);
    EXPECT_EQ(std::count(texture.pixels().begin(), texture.pixels().end(), 0), 7);
    EXPECT_EQ(texture.GetPixel(1, 1), Color::FromBytes(255, 255, 255, 128));
    EXPECT_EQ(texture.GetPixel(0, 0), Color::FromBytes(255, 255, 255, 0));
    EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(4 * 2 * 4, 9))) << "an RGBA picture's size";
    EXPECT_TRUE(texture.SetPixels(std::vector<std::uint8_t>(4 * 2, 9)));
    EXPECT_TRUE(texture.PastePixels({2, 0, 2, 1}, std::vector<std::uint8_t>{3, 4}));
    EXPECT_EQ(texture.pixels(), (std::vector<std::uint8_t>{9, 9, 3, 4, 9, 9, 9, 9}));
}

}  // namespace
}  // namespace wl
