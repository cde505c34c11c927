// The GIF decoder: whole frames as GIF89a composes them, and outside bytes
// that cannot make a clip refused with a reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/Application.h"
#include "kit/gif/GifDecoder.h"
#include "tests/kit/gif/GifBytes.h"

namespace wl::test {
namespace {

using gif::GifClip;
using gif::GifDecoder;
using gif::GifResult;

// Written in the same 0xRRGGBB form that At returns, so the tests compare the two directly.
constexpr std::uint32_t RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff, WHITE = 0xffffff;
// Frames name colours by position here: index 0 is black, 1 red, 2 green, 3 blue and 4 white.
const std::vector<std::uint32_t> PALETTE{0x000000, RED, GREEN, BLUE, WHITE};

GifResult Decode(const std::vector<std::uint8_t>& bytes) { return GifDecoder::Decode(bytes); }

// 0xRRGGBB at column x of picture row y (0 the top), or -1 where the frame is transparent.
long long At(const GifClip& clip, std::size_t frame, int x, int y) {
    // The clip keeps its rows bottom up, so the picture's row has to be turned over: in a clip 3
    // high, y = 0 reads stored row 2. Each pixel takes four bytes, red, green, blue and alpha.
    const std::size_t row = static_cast<std::size_t>(clip.height - 1 - y);
    const std::vector<std::uint8_t> picture = clip.Picture(frame);
    const std::uint8_t* p = &picture[(row * clip.width + x) * 4];
    // A colour lies between 0 and 0xffffff, so -1 cannot be mistaken for one, not even for black,
    // which is 0.
    if (p[3] == 0) return -1;
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

TEST(GifDecoder, GivesEveryFrameWholeWithItsDelay) {
    // The second frame covers only columns 1 and 2 of row 1. The red expected around it in frame 1
    // therefore has to be carried over from the first frame.
    const auto bytes = MakeGif(4, 3, PALETTE, {Solid(0, 0, 4, 3, 1), Solid(1, 1, 2, 1, 3)});
    GifResult r = Decode(bytes);
    ASSERT_TRUE(r.clip) << r.error;
    const GifClip& clip = *r.clip;
    EXPECT_EQ(clip.width, 4);
    EXPECT_EQ(clip.height, 3);
    ASSERT_EQ(clip.frames.size(), 2u);
    // The frame spec's default of 10 centiseconds comes out as seconds.
    EXPECT_FLOAT_EQ(clip.frames[0].delay, 0.1f);
    EXPECT_EQ(clip.first.size(), 4u * 3 * 4);
    EXPECT_EQ(At(clip, 0, 1, 1), RED);
    EXPECT_EQ(At(clip, 1, 1, 1), BLUE);
    EXPECT_EQ(At(clip, 1, 2, 1), BLUE);
    EXPECT_EQ(At(clip, 1, 0, 0), RED) << "the second frame draws over the first";
    EXPECT_EQ(At(clip, 1, 3, 2), RED);
}

// What the second frame leaves when the third draws, for each disposal.
TEST(GifDecoder, ComposesEachFrameOverWhatTheDisposalOfTheLastLeft) {
    struct Case {
        int disposal;
        long long underSecond;  // at the second frame's area in the third frame
    };
    // The third frame draws only pixel (3, 3), so what it shows at the top left is just what the
    // second frame's disposal left there. Disposal to the background leaves the area transparent,
    // not the black of palette index 0, and disposal to the previous brings back the first frame's
    // red.
    for (const Case& c : {Case{DISPOSAL_UNSPECIFIED, BLUE}, Case{DISPOSE_DO_NOT, BLUE}, Case{DISPOSE_BACKGROUND, -1},
                          Case{DISPOSE_PREVIOUS, RED}}) {
        SCOPED_TRACE(c.disposal);
        GifFrameSpec second = Solid(0, 0, 2, 2, 3);
        second.disposal = c.disposal;
        const auto bytes = MakeGif(4, 4, PALETTE, {Solid(0, 0, 4, 4, 1), second, Solid(3, 3, 1, 1, 2)});
        GifResult r = Decode(bytes);
        ASSERT_TRUE(r.clip) << r.error;
        ASSERT_EQ(r.clip->frames.size(), 3u);
        // Disposal takes effect after a frame has been shown, so the second frame itself is blue
        // in every case.
        EXPECT_EQ(At(*r.clip, 1, 0, 0), BLUE);
        EXPECT_EQ(At(*r.clip, 2, 0, 0), c.underSecond);
        EXPECT_EQ(At(*r.clip, 2, 1, 1), c.underSecond);
        // Pixel (2, 2) is the first one diagonally outside the 2 x 2 area, which catches a
        // disposal that clears too much.
        EXPECT_EQ(At(*r.clip, 2, 2, 2), RED) << "outside the disposed area";
        EXPECT_EQ(At(*r.clip, 2, 3, 3), GREEN);
    }
}

TEST(GifDecoder, LeavesTheTransparentColourUndrawnAndReadsInterlacedRowsInPlace) {
    GifFrameSpec holes = Solid(0, 0, 2, 2, 3);
    // Rows run top to bottom, so the two zeros are at (1, 0) and (0, 1). With index 0 transparent
    // the white below shows there; drawn, it would be black.
    holes.indices = {3, 0, 0, 3};
    holes.transparent = 0;
    const auto bytes = MakeGif(2, 2, PALETTE, {Solid(0, 0, 2, 2, 4), holes});
    GifResult r = Decode(bytes);
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(At(*r.clip, 1, 0, 0), BLUE);
    EXPECT_EQ(At(*r.clip, 1, 1, 0), WHITE);
    EXPECT_EQ(At(*r.clip, 1, 0, 1), WHITE);
    EXPECT_EQ(At(*r.clip, 1, 1, 1), BLUE);

    // Eleven rows give each of the four passes something to write: the file holds rows 0, 8, then
    // 4, then 2, 6, 10, then 1, 3, 5, 7, 9. Taken in file order, the picture's row 1 would get row
    // 8's index, 8 % 5 = 3, which is blue instead of red.
    GifFrameSpec rows;
    rows.width = 1;
    rows.height = 11;
    rows.interlace = true;
    for (int y = 0; y < 11; ++y) rows.indices.push_back(static_cast<std::uint8_t>(y % 5));
    GifResult i = Decode(MakeGif(1, 11, PALETTE, {rows}));
    ASSERT_TRUE(i.clip) << i.error;
    for (int y = 0; y < 11; ++y) EXPECT_EQ(At(*i.clip, 0, 0, y), PALETTE[static_cast<std::size_t>(y % 5)]) << y;
}

TEST(GifDecoder, ClipsAFrameReachingPastThePicture) {
    // Of the 5 x 5 frame placed at (2, 2) only its first pixel lies inside the 3 x 3 picture.
    GifResult r = Decode(MakeGif(3, 3, PALETTE, {Solid(0, 0, 3, 3, 1), Solid(2, 2, 5, 5, 2)}));
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(At(*r.clip, 1, 2, 2), GREEN);
    EXPECT_EQ(At(*r.clip, 1, 1, 1), RED);
}

TEST(GifDecoder, RefusesWhatCannotMakeAClip) {
    const auto good = MakeGif(4, 4, PALETTE, {Solid(0, 0, 4, 4, 1), Solid(0, 0, 2, 2, 2)});
    // The uncut file has to decode first, or the refusals of its cuts below would prove nothing.
    ASSERT_TRUE(Decode(good).clip);
    std::vector<std::uint8_t> garbage(300);
    // A fixed formula keeps the bytes the same on each run. The first is 11, not the letter G a
    // GIF starts with.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Six bytes are the signature and version, so the picture's size is already absent.
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 6);
    std::vector<std::uint8_t> tooWide = MakeGif(4, 4, PALETTE, {Solid(0, 0, 4, 4, 1)});
    // The logical width is stored low byte first in bytes 6 and 7, making 0x1001. The rest of the
    // file stays as the encoder wrote it.
    tooWide[6] = 0x01;  // logical width 4097
    tooWide[7] = 0x10;
    // 2048 x 2048 x 9 frames of one pixel each is 36 Mi pixels of frames.
    std::vector<GifFrameSpec> many(9, Solid(0, 0, 1, 1, 1));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"a header alone", headerOnly},
        {"a side past the limit", tooWide},
        {"frames past the pixel limit", MakeGif(2048, 2048, PALETTE, many)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifResult r = Decode(c.bytes);
        EXPECT_FALSE(r.clip);
        // A refusal without a reason fails as well.
        EXPECT_FALSE(r.error.empty());
    }
    // Every cut of a whole file is refused: none ends where a clip may.
    for (std::size_t n = 0; n + 1 < good.size(); ++n) {
        // The cuts run from no bytes at all up to the file less its last two. Some fall after the
        // first frame's data is complete, and those must not pass as a clip of one frame.
        GifResult r = Decode(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_FALSE(r.clip) << "cut at " << n;
    }
}

TEST(GifDecoder, RefusesMoreFramesThanTheLimit) {
    // One-pixel frames keep the pixel total as low as it can be, so the number of frames is what
    // goes past a limit.
    std::vector<GifFrameSpec> frames(GifDecoder::MAX_FRAMES + 1, Solid(0, 0, 1, 1, 1));
    GifResult r = Decode(MakeGif(1, 1, PALETTE, frames));
    EXPECT_FALSE(r.clip);
    EXPECT_NE(r.error.find("frames"), std::string::npos) << r.error;
    // One frame fewer is exactly MAX_FRAMES, which is still allowed.
    frames.pop_back();
    EXPECT_TRUE(Decode(MakeGif(1, 1, PALETTE, frames)).clip);
}

TEST(GifDecoder, HoldsToTheLimitsItIsGiven) {
    const gif::GifLimits tight{.maxSide = 8, .maxClipPixels = 96, .maxFrames = 3};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool fits;
    };
    // Each refused case breaks one limit and keeps the others. Pixels count as picture size times
    // frames, whatever the frames' own rectangles: 8 x 4 x 3 is exactly 96 and fits, while 8 x 8 x
    // 2 is 128 and does not, though its rectangles add up to only 65.
    const std::vector<Case> cases{
        {"at every limit", MakeGif(8, 4, PALETTE, {Solid(0, 0, 8, 4, 1), Solid(0, 0, 1, 1, 2), Solid(0, 0, 1, 1, 3)}), true},
        {"a side past it", MakeGif(9, 1, PALETTE, {Solid(0, 0, 9, 1, 1)}), false},
        {"pixels past it", MakeGif(8, 8, PALETTE, {Solid(0, 0, 8, 8, 1), Solid(0, 0, 1, 1, 2)}), false},
        {"frames past it", MakeGif(1, 1, PALETTE, std::vector<GifFrameSpec>(4, Solid(0, 0, 1, 1, 1))), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<bool>(GifDecoder::Decode(c.bytes, {}, tight).clip), c.fits);
        EXPECT_TRUE(Decode(c.bytes).clip) << "the default limits take it";
    }
}

TEST(GifDecoder, TheShippedIntroClipDecodesToSixSecondsOfPortraitFrames) {
    GifResult r = GifDecoder::DecodeFile(Application::streamingAssetsPath() / "GIFs" / "intro.gif");
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->width, 360);
    EXPECT_EQ(r.clip->height, 640);
    EXPECT_EQ(r.clip->frames.size(), 72u);
    // 72 frames in 5.76 s is 0.08 s a frame on average.
    EXPECT_NEAR(r.clip->length(), 5.76f, 0.01f);
    EXPECT_FALSE(GifDecoder::DecodeFile(Application::streamingAssetsPath() / "GIFs" / "missing.gif").clip);
    // A stop asked for ends the decode there and then, as a failure.
    int asked = 0;
    // The count shows that the first yes is final: the decoder does not ask a fourth time.
    r = GifDecoder::DecodeFile(Application::streamingAssetsPath() / "GIFs" / "intro.gif", [&] { return ++asked == 3; });
    EXPECT_FALSE(r.clip);
    EXPECT_NE(r.error.find("stopped"), std::string::npos) << r.error;
    EXPECT_EQ(asked, 3);
}

// A clip of one pixel taking a new colour each frame: its changes keep
// palette indices up to 256 colours and go back to RGBA past them, the frames
// showing the same colours either way.
TEST(GifClip, KeepsItsChangesAsPaletteIndicesWhileTheyUseAtMost256Colours) {
    // The two counts stand on either side of what one byte can index.
    for (const int colours : {256, 257}) {
        SCOPED_TRACE(colours);
        gif::GifClipBuilder builder(1, 1);
        auto colour = [](int i) {
            // The low byte of i goes into red and the high byte into green, so all 257 colours
            // differ: 256 becomes (0, 1, 7), not a repeat of 0's (0, 0, 7).
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7, 255};
        };
        for (int i = 0; i < colours; ++i) ASSERT_TRUE(builder.Add(colour(i), 0.1f));
        // Eight bytes are two RGBA pixels, where this picture takes one. The refused frame must
        // leave nothing behind, as the frame count below checks.
        EXPECT_FALSE(builder.Add(std::vector<std::uint8_t>(8), 0.1f)) << "not the picture's size";
        const GifClip clip = builder.Finish();
        ASSERT_EQ(clip.frames.size(), static_cast<std::size_t>(colours));
        const bool indexed = colours <= 256;
        EXPECT_EQ(clip.palette.size(), indexed ? 256u : 0u);
        for (int i = 0; i < colours; ++i) {
            const gif::GifFrame& f = clip.frames[static_cast<std::size_t>(i)];
            EXPECT_EQ(f.changed, (gif::GifArea{0, 0, 1, 1})) << i;
            // A changed pixel takes one byte as an index and four as RGBA.
            EXPECT_EQ(f.pixels.size(), indexed ? 1u : 4u) << i;
            EXPECT_EQ(clip.Picture(static_cast<std::size_t>(i)), colour(i)) << i;
        }
    }
}

TEST(GifClip, PlaysEachFrameForItsDelayAndLoops) {
    GifClip clip;
    clip.width = clip.height = 1;
    // Only the delays matter to the timing, so the frames carry no pixels.
    for (float delay : {0.5f, 0.0f, 0.25f}) clip.frames.push_back({{}, {}, delay});
    EXPECT_FLOAT_EQ(clip.length(), 0.85f) << "a frame without a delay shows for 0.1 s";
    // With the middle delay taken as 0.1 s the frames end at 0.5, 0.6 and 0.85 s. 0.86 is thus
    // 0.01 s into the second round.
    EXPECT_EQ(clip.FrameAt(0), 0u);
    EXPECT_EQ(clip.FrameAt(0.49), 0u);
    EXPECT_EQ(clip.FrameAt(0.55), 1u);
    EXPECT_EQ(clip.FrameAt(0.61), 2u);
    EXPECT_EQ(clip.FrameAt(0.86), 0u);
    // A time before the start gives the first frame and does not wrap: wrapped, -1 would be 0.7 s
    // and give frame 2.
    EXPECT_EQ(clip.FrameAt(-1), 0u);
}

}  // namespace
}  // namespace wl::test
