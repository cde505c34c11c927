// The store under a virtual display with the boats' own pictures (kept in
// the build tree as screens/boatpics-store.png): each offer's picture is a
// drawing of its boat on the row, and no two offers show the same one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/sdl/ScreenTest.h"

namespace wl {
namespace {

// The picture corner of the store's first five offers, as fractions of the screen.
constexpr float PICTURE_X0 = 0.13f, PICTURE_X1 = 0.22f;
constexpr float ROW_Y[] = {0.315f, 0.402f, 0.488f, 0.574f, 0.661f};
constexpr float HALF_ROW = 0.03f;

// Mean difference of two same-sized regions, pixel by pixel, 0..1.
float Difference(const test::PixelImage& img, const test::PixelRegion& a, const test::PixelRegion& b) {
    float sum = 0;
    int n = 0;
    for (int y = 0; y < a.y1 - a.y0 && y < b.y1 - b.y0; ++y)
        for (int x = 0; x < a.x1 - a.x0 && x < b.x1 - b.x0; ++x) {
            const Color p = img.At(a.x0 + x, a.y0 + y), q = img.At(b.x0 + x, b.y0 + y);
            sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3;
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0;
}

class BoatPictureScreens : public test::ScreenTest {
protected:
    BoatPictureScreens() : ScreenTest("boatpics") {}
};

TEST_F(BoatPictureScreens, TheStoreShowsEachBoatsOwnPictureOnItsOffer) {
    const test::PixelImage img = Shot("store", 200);
    ASSERT_EQ(lastRun().status, 0) << lastRun().out;
    EXPECT_NE(lastRun().out.find("boat pictures: 6 taken"), std::string::npos) << lastRun().out;
    ASSERT_FALSE(img.empty());

    std::vector<test::PixelRegion> pictures;
    for (const float y : ROW_Y) pictures.push_back(img.Fraction(PICTURE_X0, y - HALF_ROW, PICTURE_X1, y + HALF_ROW));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The row's dark slate round the picture, and the boat drawn on it.
        const Color row = img.At(pictures[i].x0 - 4, (pictures[i].y0 + pictures[i].y1) / 2);
        const float drawn = img.FractionWhere(pictures[i], [&](const Color& c) {
            return std::abs(c.r - row.r) + std::abs(c.g - row.g) + std::abs(c.b - row.b) > 0.15f;
        });
        EXPECT_GT(drawn, 0.04f) << "offer " << i << " shows a picture";
        EXPECT_LT(drawn, 0.8f) << "offer " << i << " is a boat on the row, not a filled box";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(Difference(img, pictures[i], pictures[j]), 0.02f) << "offers " << j << " and " << i
                                                                        << " show different boats";
    }
}

}  // namespace
}  // namespace wl
