// Video files as ffprobe reads them: every frame handed in, at its size and
// the fixed rate, with the sound track beside it, in both containers; and the
// clear refusals before anything is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/record/VideoRecorder.h"
#include "tests/platform/record/FrameReader.h"
#include "tests/platform/record/Probe.h"
#include "tests/support/TempFolder.h"

namespace wl {
namespace {

// Both sizes are even and 44100 / 30 divides exactly, so each frame carries 1470 samples with no
// remainder to drift over a clip.
constexpr int W = 64, H = 48, FPS = 30, RATE = 44100;

// `frames` frames of a moving stripe with a tone under them.
bool Write(VideoRecorder& r, int frames) {
    // Four bytes to a pixel, rows packed without padding; the one buffer is refilled for each
    // frame.
    std::vector<std::uint8_t> pixels(W * H * 4);
    std::vector<float> sound;
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                std::uint8_t* p = &pixels[static_cast<std::size_t>((y * W + x) * 4)];
                // The bright column steps one pixel left per frame and wraps: x = 0 in frame 0, x
                // = 63 in frame 1. No two frames in a row are alike.
                p[0] = static_cast<std::uint8_t>((x + f) % W == 0 ? 255 : 20);
                // The last row gives 47 * 4 = 188, so the gradient fits a byte; a height above 64
                // would wrap it.
                p[1] = static_cast<std::uint8_t>(y * 4);
                p[2] = 128;
                p[3] = 255;
            }
        if (!r.AddFrame(pixels.data(), W, H)) return false;
        sound.clear();
        for (int i = 0; i < RATE / FPS; ++i) {
            // The phase counts samples from the start of the clip, not of the frame, so the tone
            // runs on without a click at frame borders: frame 1 begins at sample 1470.
            const float s = 0.3f * std::sin(static_cast<float>(f * (RATE / FPS) + i) * 0.05f);
            sound.insert(sound.end(), {s, s});
        }
        // The count is in stereo pairs, not floats: 1470 for the 2940 values in the buffer.
        if (!r.AddSound(sound.data(), RATE / FPS)) return false;
    }
    return true;
}

TEST(VideoRecorderFiles, BothContainersHoldEveryFrameAtTheRateWithTheSoundBeside) {
    if (!test::HasFfprobe()) GTEST_SKIP() << "ffprobe (Debian's ffmpeg) is not installed; scripts/setup installs it";
    struct Case {
        const char* name;
        const char* video;
        const char* audio;
    };
    for (const Case c : {Case{"clip.mp4", "h264", "aac"}, Case{"clip.webm", "vp9", "opus"}}) {
        test::TempFolder dir;
        const auto file = dir.path() / c.name;
        std::string error;
        auto r = VideoRecorder::Open(file, {W, H, FPS, RATE}, error);
        ASSERT_TRUE(r) << error;
        ASSERT_TRUE(Write(*r, 45));
        // Must be checked before Finish, which is what gives the file its final name.
        EXPECT_FALSE(std::filesystem::exists(file)) << "named only once complete";
        ASSERT_TRUE(r->Finish(error)) << error;
        EXPECT_EQ(r->framesWritten(), 45);
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
        const test::ProbedVideo v = test::Probe(file);
        ASSERT_TRUE(v.read) << v.output;
        EXPECT_EQ(v.videoCodec, c.video);
        EXPECT_EQ(v.audioCodec, c.audio);
        EXPECT_EQ(v.width, W);
        EXPECT_EQ(v.height, H);
        EXPECT_EQ(v.frames, 45) << v.output;
        // 45 frames at 30 a second, and 45 * 1470 samples at 44100, both last 1.5 s. The tolerance
        // is shorter than one frame's 0.033 s.
        EXPECT_NEAR(v.fileSeconds, 1.5, 0.02) << v.output;
    }
}

// Rows come bottom first, as GL reads them; the file's picture is upright,
// in its colours: red sky over a blue sea, with a green boat bottom left.
TEST(VideoRecorderFiles, ThePictureComesOutUprightInItsColours) {
    for (const char* name : {"upright.mp4", "upright.webm"}) {
        SCOPED_TRACE(name);
        test::TempFolder dir;
        const auto file = dir.path() / name;
        std::string error;
        auto r = VideoRecorder::Open(file, {W, H, FPS, RATE}, error);
        ASSERT_TRUE(r) << error;
        std::vector<std::uint8_t> pixels(W * H * 4);
        for (int y = 0; y < H; ++y)  // y = 0 is the bottom row
            for (int x = 0; x < W; ++x) {
                std::uint8_t* p = &pixels[static_cast<std::size_t>((y * W + x) * 4)];
                // The boat is cut out of the sea's rows: x below 16 and y below 12, the bottom
                // left corner. A flip either way would move it.
                const bool sky = y >= H / 2, boat = !sky && x < W / 4 && y < H / 4;
                p[0] = sky ? 220 : 20;
                p[1] = boat ? 220 : 20;
                p[2] = sky || boat ? 20 : 220;
                p[3] = 255;
            }
        // No sound is handed in here, and Finish must still succeed.
        for (int f = 0; f < 3; ++f) ASSERT_TRUE(r->AddFrame(pixels.data(), W, H));
        ASSERT_TRUE(r->Finish(error)) << error;
        const test::VideoFrame v = test::ReadVideoFrame(file, 1);
        ASSERT_FALSE(v.empty()) << v.error;
        // Fractions run from the picture's top left, so the sky comes first though its rows were
        // handed in last. Each region keeps clear of the colour borders at 0.25, 0.5 and 0.75,
        // where compression blends neighbours.
        const auto sky = v.MeanOf(0.1, 0.1, 0.9, 0.4), sea = v.MeanOf(0.4, 0.6, 0.9, 0.9),
                   boat = v.MeanOf(0.03, 0.8, 0.2, 0.97);
        // The thresholds sit well inside the drawn 220 and 20, leaving room for colour conversion
        // and lossy coding.
        EXPECT_GT(sky.r, 180);
        EXPECT_LT(sky.b, 60);
        EXPECT_GT(sea.b, 180);
        EXPECT_LT(sea.r, 60);
        EXPECT_GT(boat.g, 180) << "bottom left, not mirrored";
    }
}

TEST(VideoRecorderFiles, AnOddSizeLosesItsLastRowAndColumnAndFramesOfAnotherSizeAreScaled) {
    if (!test::HasFfprobe()) GTEST_SKIP() << "ffprobe (Debian's ffmpeg) is not installed";
    test::TempFolder dir;
    const auto file = dir.path() / "odd.mp4";
    std::string error;
    // Asks for 65x49, which must come out as 64x48.
    auto r = VideoRecorder::Open(file, {W + 1, H + 1, FPS, RATE}, error);
    ASSERT_TRUE(r) << error;
    ASSERT_TRUE(Write(*r, 3));
    // A plain 128x96 frame, twice the file's size each way.
    std::vector<std::uint8_t> big(W * 2 * H * 2 * 4, 200);
    EXPECT_TRUE(r->AddFrame(big.data(), W * 2, H * 2));
    ASSERT_TRUE(r->Finish(error)) << error;
    const test::ProbedVideo v = test::Probe(file);
    EXPECT_EQ(v.width, W);
    EXPECT_EQ(v.height, H);
    // Three frames from Write and the big one: a frame of another size is neither dropped nor
    // counted twice.
    EXPECT_EQ(v.frames, 4);
}

TEST(VideoRecorderFiles, UnknownExtensionsAndUnwritablePlacesAreRefusedWithTheReason) {
    std::string error;
    for (const char* name : {"clip.avi", "clip", "clip.mp4.txt"}) {
        // Cleared each time, so an earlier name's message can't satisfy the check below.
        error.clear();
        EXPECT_FALSE(VideoRecorder::Supports(name, error)) << name;
        EXPECT_NE(error.find(".mp4 (H.264) or .webm (VP9)"), std::string::npos) << error;
    }
    // Letter case doesn't matter, and in the names above only the last extension counts.
    EXPECT_TRUE(VideoRecorder::Supports("CLIP.MP4", error)) << error;
    EXPECT_TRUE(VideoRecorder::Supports("clip.webm", error)) << error;

    test::TempFolder dir;
    error.clear();
    // Open doesn't create the missing folder; it returns null and gives the reason.
    EXPECT_EQ(VideoRecorder::Open(dir.path() / "missing" / "clip.mp4", {W, H, FPS, RATE}, error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(VideoRecorder::Open(dir.path() / "clip.avi", {W, H, FPS, RATE}, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(VideoRecorderFiles, ARecordingNeverFinishedLeavesTheOldFileAndNoPartBehind) {
    test::TempFolder dir;
    const auto file = dir.path() / "clip.mp4";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // recorder opens.
    std::ofstream(file) << "the last trailer";
    {
        // The recorder lives only in this block: it is destroyed without Finish before the checks
        // below look at the folder.
        std::string error;
        auto r = VideoRecorder::Open(file, {W, H, FPS, RATE}, error);
        ASSERT_TRUE(r) << error;
        ASSERT_TRUE(Write(*r, 5));
    }
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the last trailer");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

}  // namespace
}  // namespace wl
