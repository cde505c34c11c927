// The generated sounds: written as WAV files the engine reads back sample
// for sample, the effects short and the music loops half a minute to a minute.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"
#include "tools/SoundSynth.h"
#include "tools/WavFile.h"

using namespace wl;

TEST(GeneratedSounds, WavFilesReadBackAsTheSamplesWritten) {
    test::TempFolder dir;
    const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    std::string error;
    ASSERT_TRUE(tools::WavFile::Write(dir.path() / "beep.wav", samples, 22050, error)) << error;
    const AudioClip::LoadResult loaded = AudioClip::LoadWav(dir.path() / "beep.wav");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.clip->channels(), 1);
    EXPECT_EQ(loaded.clip->frequency(), 22050);
    const auto* pcm = std::get_if<std::vector<std::int16_t>>(&loaded.clip->samples());
    // get_if gives null if the clip holds another sample type; both this and the size must hold
    // before the indexing below.
    ASSERT_NE(pcm, nullptr);
    ASSERT_EQ(pcm->size(), samples.size());
    // 0.5 lands on half of 32768; 2.0 is out of range and must come back as the largest 16-bit
    // value, not wrapped round to a negative one.
    EXPECT_EQ((*pcm)[1], 16384);
    EXPECT_EQ((*pcm)[5], 32767) << "clamped";
}

TEST(GeneratedSounds, EffectsAreShortAndThemesLastHalfAMinuteToAMinute) {
    const auto sounds = tools::SoundSynth::All();
    ASSERT_EQ(sounds.size(), 10u);
    for (const auto& s : sounds) {
        const double seconds = double(s.samples.size()) / tools::SoundSynth::RATE;
        bool finite = true;
        float peak = 0;
        for (float v : s.samples) {
            // Tracked apart from the peak because a NaN would not show there: std::max(peak, NaN)
            // compares false and keeps peak.
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(finite) << s.name;
        EXPECT_GT(peak, 0.05f) << s.name << " is audible";
        EXPECT_LE(peak, 1.0f) << s.name << " does not clip";
        // The name prefix alone decides which length limits apply, so a new music loop needs it to
        // be allowed two seconds or more.
        if (s.name.starts_with("theme-")) {
            EXPECT_GE(seconds, 30) << s.name;
            EXPECT_LE(seconds, 60) << s.name;
        } else {
            EXPECT_LT(seconds, 2) << s.name;
        }
    }
}
