// A texture's pixels replaced in part: only the part is copied, clipped to
// the texture, and the change names it for the backend's upload.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace wl {
namespace {

TEST(TexturePart, CopiesOnlyThePartClippedToTheTextureAndNamesItAsTheChange) {
    Texture texture(4, 3);
    ASSERT_TRUE(texture.SetPixels(std::vector<std::uint8_t>(4 * 3 * 4, 1)));
    texture.Apply();
    EXPECT_EQ(texture.lastChange(), texture.whole());

    std::vector<std::uint8_t> picture(4 * 3 * 4, 9);
    const TextureRegion reaching{2, 1, 5, 5};  // past the right and the top
    ASSERT_TRUE(texture.SetPixels(picture, reaching));
    texture.Apply(reaching);
    EXPECT_EQ(texture.lastChange(), (TextureRegion{2, 1, 2, 2}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(texture.pixels()[static_cast<std::size_t>(y * 4 + x) * 4], x >= 2 && y >= 1 ? 9 : 1)
                << x << "," << y;

    const int version = texture.version();
    EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(8, 5), {0, 0, 1, 1})) << "not a whole picture";
    EXPECT_EQ(texture.pixels()[0], 1);
    texture.Apply({-3, -3, 2, 2});
    EXPECT_TRUE(texture.lastChange().empty()) << "wholly outside: nothing to upload";
    EXPECT_EQ(texture.version(), version + 1);
}

}  // namespace
}  // namespace wl
