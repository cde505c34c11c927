// The clip player widget and the worker that decodes a clip for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "engine/storage/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/gif/ClipPlayer.h"
#include "kit/gif/GifDecodeJob.h"
#include "kit/gif/GifDecoder.h"
#include "tests/kit/gif/GifBytes.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

using gif::ClipPlayer;
using gif::GifDecodeJob;

class ClipPlayerWidget : public HeadlessGame {
protected:
    ClipPlayerWidget() {
        Canvas& canvas = Canvas::Create("Canvas");
        RectTransform& rt = RectTransform::Create("Clip", &canvas.rectTransform());
        image = &rt.sceneObject().AddComponent<Image>();
        player = &rt.sceneObject().AddComponent<ClipPlayer>();
        // Two frames of 1 x 2: red over white, then white over red; a quarter and half a second each.
        GifFrameSpec first = Solid(0, 0, 1, 2, 1);
        first.indices = {1, 2};
        first.centiseconds = 25;
        GifFrameSpec second = Solid(0, 0, 1, 2, 1);
        second.indices = {2, 1};
        second.centiseconds = 50;
        clip = gif::GifDecoder::Decode(MakeGif(1, 2, {0, 0xff0000, 0xffffff}, {first, second})).clip;
    }
    // The red channel of the texture's bottom and top rows.
    std::pair<int, int> Reds() const {
        const auto& p = player->texture()->pixels();
        return {p[0] == 255 && p[1] == 0 ? 1 : 0, p[4] == 255 && p[5] == 0 ? 1 : 0};
    }
    Image* image = nullptr;
    ClipPlayer* player = nullptr;
    std::shared_ptr<const gif::GifClip> clip;
};

TEST_F(ClipPlayerWidget, ShowsEachFrameForItsDelayUprightAndLoops) {
    ASSERT_TRUE(clip);
    player->Play(clip, true);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->texture, player->texture());
    EXPECT_EQ(player->currentFrame(), 0);
    EXPECT_EQ(Reds(), std::make_pair(0, 1)) << "the top row of the clip is the texture's last";
    StepSeconds(0.2f);
    EXPECT_EQ(player->currentFrame(), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(player->currentFrame(), 1);
    EXPECT_EQ(Reds(), std::make_pair(1, 0));
    StepSeconds(0.5f);
    EXPECT_EQ(player->currentFrame(), 0) << "looping";
}

TEST_F(ClipPlayerWidget, TakesAReadyFirstFrameAsItIsAndPlayedOnceStaysOnTheLastFrame) {
    player->Play(clip, false, std::vector<std::uint8_t>(8, 7));
    EXPECT_EQ(player->texture()->pixels(), std::vector<std::uint8_t>(8, 7)) << "the worker's copy, taken as it is";
    player->Play(clip, false, std::vector<std::uint8_t>(3, 7));
    EXPECT_EQ(Reds(), std::make_pair(0, 1)) << "a buffer of the wrong size is left, the frame copied";
    StepSeconds(1.6f);  // two loops and a tenth of a second, were it looping
    EXPECT_EQ(player->currentFrame(), 1);
    player->Play(nullptr, false);
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(image->sprite(), nullptr);
}

// A 4 x 3 clip whose frames change parts of the picture: all red; two white
// pixels in the top row; the same again; a blue pixel at the bottom right.
class ClipPlayerChanges : public ClipPlayerWidget {
protected:
    ClipPlayerChanges() {
        const std::vector<GifFrameSpec> frames{Solid(0, 0, 4, 3, 1), Solid(1, 0, 2, 1, 2), Solid(1, 0, 2, 1, 2),
                                               Solid(3, 2, 1, 1, 3)};
        changing = gif::GifDecoder::Decode(MakeGif(4, 3, {0, 0xff0000, 0xffffff, 0x0000ff}, frames)).clip;
    }
    std::shared_ptr<const gif::GifClip> changing;
};

TEST_F(ClipPlayerChanges, EachFrameKnowsWhereItDiffersFromTheOneBeforeIt) {
    ASSERT_TRUE(changing);
    ASSERT_EQ(changing->frames.size(), 4u);
    // Rows count from the bottom: the picture's top row is row 2.
    const gif::GifArea expected[] = {{1, 0, 3, 3} /* from the last, looping */, {1, 2, 2, 1}, {}, {3, 0, 1, 1}};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(changing->frames[i].changed, expected[i]) << i;
}

// Only the first picture is kept whole; every other frame holds its change
// alone, a byte a pixel naming one of the three colours the changes use, yet
// rebuilds to the whole picture it shows.
TEST_F(ClipPlayerChanges, KeepsOnlyTheFirstPictureWholeAndEachFrameAsItsChangeInPaletteIndices) {
    ASSERT_TRUE(changing);
    EXPECT_EQ(changing->palette.size(), 3u);
    EXPECT_EQ(changing->pixelBytes(), 4u * 4 * 3 + (3 * 3 + 2 * 1 + 0 + 1 * 1) + 3 * 4);
    for (const gif::GifFrame& f : changing->frames)
        EXPECT_EQ(f.pixels.size(), static_cast<std::size_t>(f.changed.width * f.changed.height));
    const std::vector<std::uint8_t> red{255, 0, 0, 255}, white{255, 255, 255, 255}, blue{0, 0, 255, 255};
    auto pixel = [&](std::size_t frame, int x, int row) {
        const std::vector<std::uint8_t> p = changing->Picture(frame);
        return std::vector<std::uint8_t>(p.begin() + (row * 4 + x) * 4, p.begin() + (row * 4 + x) * 4 + 4);
    };
    EXPECT_EQ(pixel(0, 1, 2), red);
    EXPECT_EQ(pixel(2, 1, 2), white);
    EXPECT_EQ(pixel(3, 2, 2), white) << "the top row stays white under the last frame";
    EXPECT_EQ(pixel(3, 3, 0), blue);
    EXPECT_EQ(pixel(3, 0, 0), red);
    EXPECT_TRUE(changing->Picture(4).empty());
}

TEST_F(ClipPlayerChanges, CopiesAndUploadsOnlyWhatChangedAndStillShowsEachFrameExactly) {
    struct Step {
        float seconds;
        long frame;
        TextureRegion change;
    };
    // Frames of 0.1 s; the long frames step over one frame and over two.
    const Step steps[] = {{0.05f, 0, {0, 0, 4, 3}}, {0.1f, 1, {1, 2, 2, 1}}, {0.1f, 2, {}},
                          {0.1f, 3, {3, 0, 1, 1}},  {0.1f, 0, {1, 0, 3, 3}}, {0.2f, 2, {1, 2, 2, 1}},
                          {0.2f, 0, {1, 0, 3, 3}}};
    player->Play(changing, true);
    EXPECT_FALSE(player->texture()->mipmaps);
    for (const Step& s : steps) {
        platform().clock().SetStep(s.seconds);
        StepFrames(1);
        SCOPED_TRACE(s.seconds);
        ASSERT_EQ(player->currentFrame(), s.frame);
        EXPECT_EQ(player->texture()->pixels(), changing->Picture(static_cast<std::size_t>(s.frame)));
        EXPECT_EQ(player->texture()->lastChange(), s.change);
    }
}

// The shipped intro played through, once frame by frame and once in long
// steps that skip frames across loops, shows exactly the pixels the decoder
// gave when it kept every frame as a whole picture: a digest of the texture
// after each step, taken from that decoder.
TEST_F(ClipPlayerWidget, PlaysTheShippedIntroPixelForPixelAsEver) {
    const auto intro = gif::GifDecoder::DecodeFile(Application::streamingAssetsPath() / "GIFs" / "intro.gif").clip;
    ASSERT_TRUE(intro);
    std::uint64_t digest = 1469598103934665603ull;
    auto fold = [&digest](const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) digest = (digest ^ b) * 1099511628211ull;
    };
    player->Play(intro, true);
    fold(player->texture()->pixels());
    std::vector<long> shown;
    for (float step : {0.08f, 0.21f}) {
        platform().clock().SetStep(step);
        for (int i = 0; i < 80; ++i) {
            StepFrames(1);
            shown.push_back(player->currentFrame());
            fold(player->texture()->pixels());
        }
    }
    EXPECT_EQ(std::set<long>(shown.begin(), shown.end()).size(), intro->frames.size()) << "every frame was shown";
    EXPECT_EQ(digest, 5746549561848118154ull);
}

void WaitFor(const GifDecodeJob& job) {
    while (!job.done()) std::this_thread::yield();
}

TEST(GifDecodeJob, HandsTheClipOverOnceAndAFailureWithItsReason) {
    GifDecodeJob job(Application::streamingAssetsPath() / "GIFs" / "intro.gif");
    WaitFor(job);
    std::optional<gif::GifResult> r = job.Take();
    ASSERT_TRUE(r && r->clip) << (r ? r->error : "");
    EXPECT_EQ(r->clip->frames.size(), 72u);
    EXPECT_FALSE(job.Take()) << "handed over once";

    GifDecodeJob missing(Application::streamingAssetsPath() / "GIFs" / "none.gif");
    WaitFor(missing);
    std::optional<gif::GifResult> m = missing.Take();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->clip);
    EXPECT_NE(m->error.find("none.gif"), std::string::npos) << m->error;
}

// Dropped mid-decode, the job asks its worker to stop and is gone only once
// the worker is: nothing of it runs on after. A worker never asked gives up
// after a while, so a job that forgets to ask fails rather than hangs.
TEST(GifDecodeJob, DroppedMidDecodeItStopsItsWorkerAndWaitsForIt) {
    std::atomic<bool> started{false}, asked{false}, finished{false};
    {
        GifDecodeJob job([&](const std::function<bool()>& stop) {
            started = true;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < giveUp) {
                if (stop()) {
                    asked = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the last frame's work
            finished = true;
            return gif::GifResult{};
        });
        while (!started) std::this_thread::yield();
    }
    EXPECT_TRUE(asked) << "the worker was asked to stop";
    EXPECT_TRUE(finished) << "the job waited for its worker";
}

}  // namespace
}  // namespace wl::test
