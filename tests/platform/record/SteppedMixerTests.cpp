// The recording's mixer: voices summed at their volumes in step with the
// frames, looping, skipping in, pausing and ending as the window's device
// plays them, clips of other rates and channel counts brought to stereo at
// the mixer's rate, and each video frame's exact share of samples.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "platform/record/SteppedMixer.h"

namespace wl {
namespace {

constexpr int RATE = SteppedMixer::FREQUENCY;

// A stereo clip whose left and right samples hold `left` and `right` throughout.
std::shared_ptr<AudioClip> Flat(std::size_t frames, float left, float right, int rate = RATE) {
    std::vector<float> s;
    for (std::size_t i = 0; i < frames; ++i) s.insert(s.end(), {left, right});
    return AudioClip::FromSamples("flat", std::move(s), 2, rate);
}

TEST(SteppedMixer, SumsVoicesAtTheirVolumesAndClipsTheSum) {
    SteppedMixer m;
    m.Start({Flat(100, 0.5f, 0.25f), 0.5f});
    m.Start({Flat(100, 0.2f, -0.4f), 1.0f});
    std::vector<float> out;
    m.Mix(10, out);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_FLOAT_EQ(out[0], 0.45f);
    EXPECT_FLOAT_EQ(out[1], -0.275f);
    m.Start({Flat(100, 0.9f, -0.9f), 1.0f});
    m.Mix(1, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.25 + 0.2 + 0.9, clipped";
    EXPECT_FLOAT_EQ(out[1], -1.0f);
}

TEST(SteppedMixer, AVoiceEndsWithItsClipUnlessItLoopsAndASkipStartsLater) {
    SteppedMixer m;
    std::vector<float> ramp;  // left: the sample's index
    for (int i = 0; i < 8; ++i) ramp.insert(ramp.end(), {i / 8.0f, 0.0f});
    const auto clip = AudioClip::FromSamples("ramp", ramp, 2, RATE);
    const VoiceId once = m.Start({clip, 0.5f});
    const VoiceId looped = m.Start({clip, 0.5f, 1.0f, true});
    std::vector<float> out;
    m.Mix(6, out);
    EXPECT_TRUE(m.IsPlaying(once));
    m.Mix(6, out);
    // Frames 6..11: the single voice gives 6/8 and 7/8 and then nothing; the looped one wraps round.
    EXPECT_FLOAT_EQ(out[0], 6 / 8.0f);
    EXPECT_FLOAT_EQ(out[2 * 2], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 5], 0.5f * 3 / 8.0f);
    EXPECT_FALSE(m.IsPlaying(once));
    EXPECT_TRUE(m.IsPlaying(looped));

    SteppedMixer skip;
    skip.Start({clip, 1.0f, 1.0f, false, 4.0f / RATE});
    skip.Mix(1, out);
    EXPECT_FLOAT_EQ(out[0], 4 / 8.0f);
    EXPECT_EQ(skip.Start({clip, 1.0f, 1.0f, false, 1.0f}), NO_VOICE) << "a start past the clip's end";
}

TEST(SteppedMixer, PausedAndStoppedVoicesAreSilentAndAPausedOneResumesWhereItWas) {
    SteppedMixer m;
    std::vector<float> ramp;
    for (int i = 0; i < 8; ++i) ramp.insert(ramp.end(), {i / 8.0f, 0.0f});
    const VoiceId v = m.Start({AudioClip::FromSamples("ramp", ramp, 2, RATE), 1.0f});
    std::vector<float> out;
    m.Mix(2, out);
    m.SetPaused(v, true);
    m.Mix(3, out);
    EXPECT_FLOAT_EQ(out[0], 0);
    m.SetPaused(v, false);
    m.SetVolume(v, 0.5f);
    m.Mix(1, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f * 2 / 8.0f);
    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v));
    m.Mix(1, out);
    EXPECT_FLOAT_EQ(out[0], 0);
}

TEST(SteppedMixer, ClipsOfOtherRatesAndMonoClipsPlayAtTheMixersRateOnBothSides) {
    SteppedMixer m;
    // Half a second of mono at half the rate: half a second at the mixer's rate.
    const auto mono = AudioClip::FromSamples("mono", std::vector<float>(RATE / 4, 0.5f), 1, RATE / 2);
    const VoiceId v = m.Start({mono, 1.0f});
    std::vector<float> out;
    m.Mix(RATE / 2 - 2, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_TRUE(m.IsPlaying(v));
    m.Mix(4, out);
    EXPECT_FALSE(m.IsPlaying(v));
    // Shorts read as fractions of full scale.
    const auto shorts = AudioClip::FromSamples("pcm", std::vector<std::int16_t>{16384, -16384}, 2, RATE);
    m.Start({shorts, 1.0f});
    m.Mix(1, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST(SteppedMixer, EachVideoFrameGetsItsShareSoASecondOfFramesHoldsASecondOfSound) {
    for (const int fps : {30, 24, 60}) {
        std::size_t total = 0;
        for (long f = 1; f <= fps; ++f) {
            const std::size_t share = SteppedMixer::SamplesUntil(f, fps) - SteppedMixer::SamplesUntil(f - 1, fps);
            EXPECT_LE(share, static_cast<std::size_t>(RATE / fps + 1));
            total += share;
        }
        EXPECT_EQ(total, static_cast<std::size_t>(RATE)) << fps;
    }
    EXPECT_EQ(SteppedMixer::SamplesUntil(300, 30), 10u * RATE);
}

}  // namespace
}  // namespace wl
