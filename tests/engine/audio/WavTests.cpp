/*
 * Builds small WAV files in memory, writes them to the test's data folder and checks what
 * AudioClip::LoadWav makes of them. WavBytes appends the fields in file order: Header first, then
 * the chunks, then Finish, which fills in the total size once it is known. Good files are compared
 * by format, frame count and samples; bad ones must give a null clip and an error with the file
 * name and the reason. The last test makes clips straight from samples or from a length, with no
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

// Writes WAV bytes field by field so each test can break exactly one thing.
struct WavBytes {
    std::vector<std::uint8_t> bytes;

    // Copies exactly four characters and no terminator, so a shorter tag needs padding, as in "fmt
    // " with its trailing space.
    void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    // Low byte first, as WAV wants: 1000 is 0x03E8 and goes out as E8 03. U32 sends its low half
    // first for the same reason.
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Header() {
        Tag("RIFF");
        U32(0);  // patched by Finish
        Tag("WAVE");
    }
    // Encoding 1 is integer PCM and 3 is float. The two derived fields are bytes per second and
    // bytes per frame: stereo 32-bit at 48000 gives 384000 and 8. With the tag and size the chunk
    // takes 24 bytes.
    void Fmt(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        Tag("fmt ");
        U32(16);
        U16(encoding);
        U16(channels);
        U32(rate);
        U32(rate * channels * bits / 8);
        U16(static_cast<std::uint16_t>(channels * bits / 8));
        U16(bits);
    }
    void Finish() {
        // The RIFF size leaves out the tag and the size field itself, hence the 8. Header must
        // have run, or there is no field at offset 4 to fill.
        const auto size = static_cast<std::uint32_t>(bytes.size() - 8);
        std::memcpy(bytes.data() + 4, &size, 4);
    }
};

class WavLoading : public test::HeadlessGame {
protected:
    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        auto path = dataDir() / name;
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the file is whole before a test loads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(WavLoading, Reads16BitPcmPastOtherChunks) {
    WavBytes w;
    w.Header();
    w.Fmt(1, 1, 8000, 16);
    // An odd-sized chunk before the data is padded to an even size.
    w.Tag("LIST");
    // The size field says 3 but four bytes follow. A reader that skips only 3 lands on the pad
    // byte and misses the data tag.
    w.U32(3);
    w.bytes.insert(w.bytes.end(), {'a', 'b', 'c', 0});
    w.Tag("data");
    w.U32(800 * 2);
    // Alternating signs show up swapped bytes or lost signs: -1000 is 0xFC18 as 16 bits.
    for (int i = 0; i < 800; ++i) w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(i % 2 ? -1000 : 1000)));
    w.Finish();

    auto loaded = AudioClip::LoadWav(Write("splash.wav", w.bytes));
    ASSERT_TRUE(loaded) << loaded.error;
    const AudioClip& clip = *loaded.clip;
    EXPECT_EQ(clip.name(), "splash");
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_EQ(clip.frames(), 800u);
    // 800 frames at 8000 per second last 0.1 s.
    EXPECT_FLOAT_EQ(clip.length(), 0.1f);
    // std::get throws if the loader stored another sample type, so this checks the 16-bit form as
    // well.
    const auto& s = std::get<std::vector<std::int16_t>>(clip.samples());
    EXPECT_EQ(s[0], 1000);
    EXPECT_EQ(s[1], -1000);
}

TEST_F(WavLoading, ReadsInterleavedFloat) {
    // Each value is exact in binary, so the loaded samples can be compared with ==. Six samples
    // over two channels make three frames.
    const std::vector<float> samples{0.5f, -0.25f, 1.0f, -1.0f, 0.0f, 0.125f};
    WavBytes w;
    w.Header();
    w.Fmt(3, 2, 48000, 32);
    w.Tag("data");
    w.U32(static_cast<std::uint32_t>(samples.size() * 4));
    for (float f : samples) {
        std::uint32_t raw;
        // Copies the float's bits unchanged; a cast would convert the value to an integer.
        std::memcpy(&raw, &f, 4);
        w.U32(raw);
    }
    w.Finish();

    auto loaded = AudioClip::LoadWav(Write("theme.wav", w.bytes));
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.clip->channels(), 2);
    EXPECT_EQ(loaded.clip->frames(), 3u);
    EXPECT_FLOAT_EQ(loaded.clip->length(), 3.0f / 48000.0f);
    EXPECT_EQ(std::get<std::vector<float>>(loaded.clip->samples()), samples);
}

TEST_F(WavLoading, BadFilesGiveAnErrorNamingTheFile) {
    // A well-formed mono file of 52 bytes with four silent samples, which the cases below damage
    // in one place.
    auto good = [] {
        WavBytes w;
        w.Header();
        w.Fmt(1, 1, 8000, 16);
        w.Tag("data");
        w.U32(8);
        for (int i = 0; i < 4; ++i) w.U16(0);
        w.Finish();
        return w.bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Text that must appear somewhere in the error, not the whole message.
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF/WAVE"});
    {
        auto b = good();
        // Offset 8 holds the form type, after the RIFF tag and the size.
        std::memcpy(b.data() + 8, "AVI ", 4);
        cases.push_back({"avi", b, "not a RIFF/WAVE"});
    }
    {
        auto b = good();
        // The data chunk still claims 8 bytes but only 5 are left.
        b.resize(b.size() - 3);
        cases.push_back({"cut", b, "cut short"});
    }
    {
        WavBytes w;
        w.Header();
        w.Fmt(1, 1, 8000, 8);
        w.Tag("data");
        w.U32(2);
        w.U16(0);
        w.Finish();
        cases.push_back({"eightbit", w.bytes, "unsupported"});
    }
    {
        WavBytes w;
        w.Header();
        // The data comes with no format before it, so its bytes can't be interpreted.
        w.Tag("data");
        w.U32(0);
        w.Finish();
        cases.push_back({"nofmt", w.bytes, "no fmt"});
    }
    {
        WavBytes w;
        w.Header();
        // With no channels a frame is 0 bytes long, which would leave no way to divide the data
        // into frames.
        w.Fmt(1, 0, 8000, 16);
        w.Tag("data");
        w.U32(0);
        w.Finish();
        cases.push_back({"nochannels", w.bytes, "zero channels"});
    }
    {
        auto b = good();
        // The fmt size starts at offset 16, after the 12-byte header and the tag. It goes from 16
        // to 65535 in a 52-byte file.
        b[16] = 0xFF;  // fmt chunk claims to run past the end
        b[17] = 0xFF;
        cases.push_back({"hugefmt", b, "fmt"});
    }
    {
        // A rate past what an int holds read as a negative frequency.
        WavBytes w;
        w.Header();
        // This is 2^31 + 8000, which turns into -2147475648 in a signed 32-bit int.
        w.Fmt(1, 1, 0x80001F40u, 16);
        w.Tag("data");
        w.U32(2);
        w.U16(0);
        w.Finish();
        cases.push_back({"hugerate", w.bytes, "sample rate"});
    }
    for (const Case& c : cases) {
        const std::string file = std::string(c.name) + ".wav";
        auto loaded = AudioClip::LoadWav(Write(file, c.bytes));
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(loaded.clip, nullptr) << c.name;
        EXPECT_NE(loaded.error.find(file), std::string::npos) << c.name << ": " << loaded.error;
        EXPECT_NE(loaded.error.find(c.reason), std::string::npos) << c.name << ": " << loaded.error;
    }

    // A file past the size cap is refused before it is read (a sparse file: no disk used).
    {
        const auto path = Write("huge.wav", good());
        // 33 << 20 is 34603008 bytes. The start of the file is still a valid WAV, so the size
        // alone is the reason to refuse it.
        std::filesystem::resize_file(path, std::uintmax_t(33) << 20);
        auto huge = AudioClip::LoadWav(path);
        EXPECT_FALSE(huge);
        EXPECT_NE(huge.error.find("huge.wav"), std::string::npos) << huge.error;
        EXPECT_NE(huge.error.find("bytes, past the"), std::string::npos) << huge.error;
    }

    auto missing = AudioClip::LoadWav(dataDir() / "nothere.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("nothere.wav"), std::string::npos);
    EXPECT_FALSE(AudioClip::LoadWav(dataDir()));  // a folder
}

TEST(AudioClipFromCode, LengthFollowsFramesAndBadFormatsAreRefused) {
    // 44100 samples over 2 channels are 22050 frames, which last 1 s at 22050 per second.
    auto clip = AudioClip::FromSamples("beep", std::vector<float>(44100), 2, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_TRUE(clip->hasSamples());
    // Zero channels or a zero rate gives a null pointer, so callers must check the result.
    EXPECT_EQ(AudioClip::FromSamples("beep", std::vector<std::int16_t>(10), 0, 22050), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("beep", std::vector<float>(10), 1, 0), nullptr);

    auto silent = AudioClip::Silent("theme", 12.5f);
    EXPECT_FLOAT_EQ(silent->length(), 12.5f);
    EXPECT_FALSE(silent->hasSamples());
    // A silent clip keeps the length it was given, since there are no frames to work one out from.
    EXPECT_EQ(silent->frames(), 0u);
}

}  // namespace
