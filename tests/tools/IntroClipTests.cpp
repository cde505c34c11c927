// The generated intro clip, read back with giflib: an endless loop of about
// six seconds of portrait frames, bright water with the title in white.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cmath>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/storage/Application.h"
#include "tools/IntroClip.h"

using wl::tools::IntroClip;

namespace {
// Owns the giflib handle, so it is closed even when a failed ASSERT returns from the test early.
struct Decoded {
    GifFileType* gif = nullptr;
    ~Decoded() {
        int e = 0;
        if (gif) DGifCloseFile(gif, &e);
    }
};

// The colour of a pixel of a frame, frames drawn whole (no partial updates).
struct Pixel {
    int r, g, b;
};
// Looks the index up in the frame's own colour map if it has one, else in the global one.
// DGifSlurp must have run, and x and y must lie inside the frame.
Pixel At(const GifFileType* gif, int frame, int x, int y) {
    const SavedImage& img = gif->SavedImages[frame];
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    const GifColorType c = map->Colors[img.RasterBits[y * img.ImageDesc.Width + x]];
    return {c.Red, c.Green, c.Blue};
}
}  // namespace

TEST(IntroClip, TheBuiltClipLoopsForAboutSixSecondsOfPortraitFrames) {
    const std::string path = (wl::Application::streamingAssetsPath() / "GIFs" / "intro.gif").string();
    int error = 0;
    Decoded d;
    d.gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(d.gif, nullptr) << path << ": " << GifErrorString(error);
    // Opening reads only the screen descriptor; the slurp fills ImageCount and SavedImages, which
    // the checks below use.
    ASSERT_EQ(DGifSlurp(d.gif), GIF_OK);
    EXPECT_EQ(d.gif->SWidth, IntroClip::WIDTH);
    EXPECT_EQ(d.gif->SHeight, IntroClip::HEIGHT);
    ASSERT_EQ(d.gif->ImageCount, IntroClip::FRAMES);

    int centiseconds = 0;
    bool loops = false;
    for (int i = 0; i < d.gif->ImageCount; ++i) {
        GraphicsControlBlock gcb{};
        // Fails for a frame without a graphics control block, which is where its delay is kept.
        ASSERT_EQ(DGifSavedExtensionToGCB(d.gif, i, &gcb), GIF_OK);
        centiseconds += gcb.DelayTime;
    }
    // giflib stores an extension written ahead of the first image with that image, so the loop
    // marker is looked for there.
    for (int i = 0; i < d.gif->SavedImages[0].ExtensionBlockCount; ++i) {
        const ExtensionBlock& e = d.gif->SavedImages[0].ExtensionBlocks[i];
        if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11 &&
            std::string(reinterpret_cast<char*>(e.Bytes), 11) == "NETSCAPE2.0")
            loops = true;
    }
    EXPECT_TRUE(loops);
    EXPECT_NEAR(centiseconds / 100.0, 6.0, 0.5);

    // The last frame: bright blue water in the lower half, the white title in the upper quarter.
    const int last = d.gif->ImageCount - 1;
    int water = 0, samples = 0, white = 0;
    for (int y = IntroClip::HEIGHT / 2; y < IntroClip::HEIGHT; y += 8)
        for (int x = 0; x < IntroClip::WIDTH; x += 8, ++samples) {
            const Pixel p = At(d.gif, last, x, y);
            // Adds 1 when the test holds. Halfway down, plain water has red 0.125 and blue 0.835,
            // which the palette rounds to 51 and 204, so it counts.
            water += p.b > 150 && p.b > p.r + 60;
        }
    for (int y = IntroClip::HEIGHT / 4; y < IntroClip::HEIGHT / 4 + 90; ++y)
        for (int x = 0; x < IntroClip::WIDTH; ++x) {
            const Pixel p = At(d.gif, last, x, y);
            // Of the palette's levels only 255 passes: the next ones down are 204 for red and blue
            // and 212 for green.
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    // The boat and its wake lie in this half too, hence a share of 80% and not all.
    EXPECT_GT(water, samples * 8 / 10);
    EXPECT_GT(white, 1500) << "the title";

    // Three packed bytes a pixel with no row padding, matching the stride of WIDTH * 3 given to
    // the PNG writer.
    std::vector<unsigned char> rgb(std::size_t(IntroClip::WIDTH) * IntroClip::HEIGHT * 3);
    for (int y = 0; y < IntroClip::HEIGHT; ++y)
        for (int x = 0; x < IntroClip::WIDTH; ++x) {
            const Pixel p = At(d.gif, last, x, y);
            unsigned char* o = &rgb[(std::size_t(y) * IntroClip::WIDTH + x) * 3];
            o[0] = static_cast<unsigned char>(p.r);
            o[1] = static_cast<unsigned char>(p.g);
            o[2] = static_cast<unsigned char>(p.b);
        }
    stbi_write_png(WAKELINE_TEST_OUTPUT_DIR "/intro-last-frame.png", IntroClip::WIDTH, IntroClip::HEIGHT, 3, rgb.data(),
                   IntroClip::WIDTH * 3);
}
