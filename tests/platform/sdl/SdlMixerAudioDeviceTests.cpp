// The SDL2_mixer device: real voices on SDL's file-writing driver, and the
// silent fallback with one log line where there is no sound output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "platform/sdl/SdlMixerAudioDevice.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // name is kept as a bare pointer, so it must outlive this object; the tests pass literals.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate what getenv returned. had_
        // tells a variable that was unset from one set to an empty string, so the destructor can
        // unset it again.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

std::shared_ptr<AudioClip> Tone(float seconds, int frequency = 22050) {
    // One channel, so 2 seconds at 22050 Hz make 44100 samples.
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(frequency)));
    // A step of 0.05 radians a sample at 22050 Hz is a tone of about 175 Hz, at half of full
    // scale.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    return AudioClip::FromSamples("tone", std::move(s), 1, frequency);
}

class SdlMixerAudioDeviceTest : public ::testing::Test {
protected:
    SdlMixerAudioDeviceTest() { Statics::ResetAll(); }
    ~SdlMixerAudioDeviceTest() override {
        // The test's own locals are already destroyed here, and folder goes after this body, so
        // SDL shuts down while its output folder still exists.
        Statics::ResetAll();
        SDL_Quit();
    }
    test::TempFolder folder;
};

TEST_F(SdlMixerAudioDeviceTest, VoicesPlayStopAndShareConvertedClips) {
    // Both variables must be set before Open, when SDL picks its driver. Locals are destroyed in
    // reverse order, so the device goes before the environment is put back.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (folder.path() / "out.raw").string());
    SdlMixerAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(error)) << error;

    const auto tone = Tone(2.0f);
    const VoiceId music = device.Start({tone, 0.8f, 1, true, 0});
    // The last field is the start offset in seconds: 0.5 into the 2-second tone here, while the
    // 5.0 further down lies beyond its end.
    const VoiceId effect = device.Start({tone, 1.0f, 1, false, 0.5f});
    ASSERT_NE(music, NO_VOICE);
    ASSERT_NE(effect, NO_VOICE);
    EXPECT_NE(music, effect);
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_TRUE(device.IsPlaying(effect));
    EXPECT_EQ(device.cachedClips(), 1u) << "one conversion serves both voices";

    device.SetPaused(music, true);
    EXPECT_TRUE(device.IsPlaying(music)) << "paused voices keep their channel";
    device.Stop(music);
    EXPECT_FALSE(device.IsPlaying(music));
    EXPECT_TRUE(device.IsPlaying(effect));
    device.Stop(music);  // twice is harmless
    EXPECT_EQ(device.Start({tone, 1, 1, false, 5.0f}), NO_VOICE) << "starting past the end plays nothing";

    // A placeholder clip has no samples: it plays as silence until stopped.
    const VoiceId silent = device.Start({AudioClip::Silent("placeholder", 1.0f), 1, 1, false, 0});
    ASSERT_NE(silent, NO_VOICE);
    EXPECT_TRUE(device.IsPlaying(silent));
    device.Close();
    EXPECT_FALSE(device.IsPlaying(effect));
}

TEST_F(SdlMixerAudioDeviceTest, ManyOverlappingEffectsFindChannels) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (folder.path() / "out.raw").string());
    SdlMixerAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(error)) << error;
    const auto tone = Tone(1.0f);
    int started = 0;
    // Four more starts than channels, so the last four must return NO_VOICE. The one-second tone
    // has to outlast the loop, since a voice that ended could free its channel and raise the
    // count.
    for (int i = 0; i < SdlMixerAudioDevice::CHANNELS + 4; ++i)
        if (device.Start({tone, 1, 1, false, 0}) != NO_VOICE) ++started;
    EXPECT_EQ(started, SdlMixerAudioDevice::CHANNELS) << "past the last channel a start fails rather than cutting one off";
}

TEST_F(SdlMixerAudioDeviceTest, TheDummyDriverMeansOneLogLineAndSilentPlay) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    int warnings = 0;
    std::string said;
    // Connected before SetDevice so that the warning raised there is caught; both locals are
    // captured by reference.
    auto c = Log::OnMessage.Connect([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Warning) ++warnings, said = m;
    });
    Audio::SetDevice(std::make_unique<SdlMixerAudioDevice>());
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(said.find("dummy"), std::string::npos) << said;
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(&Audio::Device()), nullptr);
}

}  // namespace
}  // namespace wl
