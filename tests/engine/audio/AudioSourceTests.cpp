/*
 * Plays silent clips on a headless engine and checks both the playhead an AudioSource reports and
 * the voices it asks a device for. Sources go on scene objects, and stepping frames moves playback
 * on, so checks on timing or on the device come after a step. Tests that look at the device side
 * install a RecordingDevice through Audio::SetDevice and read its shared voice list, while the
 * others keep the device they start with. Clip lengths and step times are chosen so that a check
 * lands clearly before or after an end, not on the frame where it falls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

// Keeps what the model told it, to check the voices a backend would play.
class RecordingDevice : public AudioDevice {
public:
    // One entry per Start call. Entries are never erased, so an ended voice keeps its last values
    // and only has live set to false.
    struct Voice {
        std::string clip;
        float volume;
        float startTime;
        bool loop;
        bool paused = false;
        bool live = true;
    };
    using Voices = std::vector<Voice>;
    // Shared, as the device outlives the test body (sources release voices as the engine closes).
    std::shared_ptr<Voices> voices = std::make_shared<Voices>();
    bool opens = true;

    explicit RecordingDevice(bool open = true) : opens(open) {}
    bool Open(std::string& error) override {
        if (!opens) error = "no sound card";
        return opens;
    }
    VoiceId Start(const VoiceParams& p) override {
        voices->push_back({p.clip->name(), p.volume, p.startTime, p.loop});
        // The id is the list size after the push, so the first voice gets 1 and sits at index 0.
        // At() and IsPlaying() subtract the 1 again, which only works while nothing is removed
        // from the list.
        return static_cast<VoiceId>(voices->size());
    }
    void Stop(VoiceId v) override { At(v).live = false; }
    void SetVolume(VoiceId v, float volume) override { At(v).volume = volume; }
    void SetPitch(VoiceId, float) override {}
    void SetPaused(VoiceId v, bool paused) override { At(v).paused = paused; }
    bool IsPlaying(VoiceId v) const override { return (*voices)[v - 1].live; }

private:
    Voice& At(VoiceId v) { return (*voices)[v - 1]; }
};

class AudioTest : public test::HeadlessGame {
protected:
    AudioTest() {
        Audio::Install(engine());
        Audio::Install(engine());  // a second install must not double the speed
    }

    // The clip is set after AddComponent has already woken the source, so a source made here stays
    // quiet until a test calls Play.
    AudioSource& Source(std::shared_ptr<const AudioClip> clip) {
        auto& s = SceneObject::Create("Speaker").AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
};

TEST_F(AudioTest, PlaybackEndsAfterTheClipLengthOverPitchInRealTime) {
    struct Case {
        float pitch;
        float timeScale;
        float seconds;
    };
    // A one second clip takes 1 / pitch real seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5. The
    // last case freezes game time and must still end after 1 s.
    for (const Case c : {Case{1, 1, 1.0f}, Case{2, 1, 0.5f}, Case{0.5f, 1, 2.0f}, Case{1, 0, 1.0f}}) {
        Time::timeScale = c.timeScale;
        auto& s = Source(AudioClip::Silent("theme", 1.0f));
        s.pitch = c.pitch;
        s.Play();
        StepSeconds(c.seconds - 0.1f);
        EXPECT_TRUE(s.isPlaying()) << c.pitch << " " << c.timeScale;
        // The playhead is one step behind the time stepped. At pitch 2 that is (0.5 - 0.1 - step)
        // * 2, or 0.8 minus two steps.
        EXPECT_NEAR(s.time(), (c.seconds - 0.1f - step()) * c.pitch, 1e-3f);
        // 0.1 s was left, so this passes the end by 0.05 s, and the playhead must then read 0
        // again.
        StepSeconds(0.15f);
        EXPECT_FALSE(s.isPlaying()) << c.pitch << " " << c.timeScale;
        EXPECT_FLOAT_EQ(s.time(), 0);
        Destroy(s.sceneObject());
        // Destroy waits for the end of a frame, so one frame is run to remove this speaker before
        // the next case adds its own.
        StepFrames(1);
    }
}

TEST_F(AudioTest, LoopKeepsPlayingWithWrappedTime) {
    auto& s = Source(AudioClip::Silent("engine hum", 1.0f));
    s.loop = true;
    s.Play();
    StepSeconds(2.5f);
    EXPECT_TRUE(s.isPlaying());
    // 2.5 s in a 1 s clip is two full laps and a half, less the one step of lag.
    EXPECT_NEAR(s.time(), 0.5f - step(), 1e-3f);

    // Turning the loop off lets the current lap finish.
    s.loop = false;
    // The playhead gets to about 0.95, still inside the lap. The 0.1 s after that takes it past
    // 1.0, where it now stops instead of wrapping.
    StepSeconds(0.45f);
    EXPECT_TRUE(s.isPlaying());
    StepSeconds(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, OneShotsEndOnTheirOwnAndStopEndsThemToo) {
    auto& s = Source(AudioClip::Silent("music", 1.0f));
    s.loop = true;
    s.Play();
    s.PlayOneShot(AudioClip::Silent("coin", 0.3f));
    StepFrames(1);
    // Started a frame after the first coin, so the two overlap. At 0.25 s both are still inside
    // their 0.3 s, and 0.1 s later both are over while the looping music goes on.
    s.PlayOneShot(AudioClip::Silent("coin", 0.3f));
    StepSeconds(0.25f);
    EXPECT_EQ(s.playingOneShots(), 2);
    StepSeconds(0.1f);
    EXPECT_EQ(s.playingOneShots(), 0);
    EXPECT_TRUE(s.isPlaying());

    // Five seconds is far longer than the two frames stepped, so only Stop can bring the count to
    // zero.
    s.PlayOneShot(AudioClip::Silent("crash", 5.0f));
    StepFrames(2);
    s.Stop();
    EXPECT_EQ(s.playingOneShots(), 0);
    EXPECT_FALSE(s.isPlaying());
    // The reference cast throws if the fixture runs on another device. No frame is stepped after
    // Stop, so the voices must be released within the call.
    auto& device = dynamic_cast<NullAudioDevice&>(Audio::Device());
    EXPECT_EQ(device.voiceCount(), 0u);
}

TEST_F(AudioTest, PlayOnCreatePlaysWhenTheSourceWakesAndDisablingStops) {
    auto clip = AudioClip::Silent("theme", 2.0f);
    Template jukebox{"Jukebox", [clip](SceneObject& o) {
                         auto& s = o.AddComponent<AudioSource>();
                         s.clip = clip;
                         // Setting the flag after AddComponent works here because Instantiate
                         // wakes the object only once the builder has returned.
                         s.playOnCreate = true;
                     }};
    auto& a = *Instantiate(jukebox).GetComponent<AudioSource>();
    // On an active object AddComponent wakes the component before it returns, so the clip and the
    // play flag have to go in through the constructor.
    auto& b = SceneObject::Create("Radio").AddComponent<AudioSource>(clip, true);
    auto& quiet = Source(clip);
    StepSeconds(0.5f);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());

    a.sceneObject().SetActive(false);
    EXPECT_FALSE(a.isPlaying());
    a.sceneObject().SetActive(true);
    // Reactivation plays from the start, not from the 0.5 s reached before.
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FLOAT_EQ(a.time(), 0);

    // An inactive source does not start.
    quiet.sceneObject().SetActive(false);
    quiet.Play();
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlayhead) {
    auto& s = Source(AudioClip::Silent("theme", 1.0f));
    s.Play();
    StepSeconds(0.5f);
    s.Pause();
    const float at = s.time();
    StepSeconds(2.0f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_FLOAT_EQ(s.time(), at);
    s.UnPause();
    // About 0.5 + 0.4 = 0.9 s of the clip is played, so it still runs. Another 0.2 s passes the
    // end, which shows that the 2 s pause was not counted.
    StepSeconds(0.4f);
    EXPECT_TRUE(s.isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndTheDeviceHearsMuteAndMasterVolume) {
    auto device = std::make_unique<RecordingDevice>();
    // The list is reached through the device, so the reference is taken before the device moves
    // into Audio and holds while the device is kept there.
    auto& voices = *device->voices;
    Audio::SetDevice(std::move(device));
    auto& s = Source(AudioClip::Silent("theme", 10.0f));
    for (auto [set, expected] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}}) {
        s.SetVolume(set);
        EXPECT_FLOAT_EQ(s.volume(), expected);
    }
    AudioListener::volume = 0.5f;
    s.Play();
    s.PlayOneShot(AudioClip::Silent("coin", 0.1f), 0.5f);
    StepFrames(1);
    ASSERT_EQ(voices.size(), 2u);
    // Source volume 0.5 times master 0.5 gives 0.25. The one-shot's own scale of 0.5 halves that
    // to 0.125.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.125f);

    s.mute = true;
    s.Pause();
    StepFrames(1);
    EXPECT_FLOAT_EQ(voices[0].volume, 0);
    EXPECT_TRUE(voices[0].paused);

    // Jumping the playhead restarts the voice there.
    s.SetTime(4);
    s.UnPause();
    StepFrames(1);
    EXPECT_FALSE(voices[0].live);
    // New voices are appended, so back() is the one started for the jump.
    EXPECT_FLOAT_EQ(voices.back().startTime, 4);
    EXPECT_TRUE(voices.back().live);

    Destroy(s.sceneObject());
    StepFrames(1);
    for (const auto& v : voices) EXPECT_FALSE(v.live) << v.clip;
}

TEST_F(AudioTest, FailingDeviceLogsOnceAndPlaysSilently) {
    std::vector<std::string> lines;
    // The connection is declared after lines and so ends before it, which keeps the handler from
    // writing to a destroyed vector.
    auto connection = Log::OnMessage.Connect([&](const std::string& m, const std::string&, LogType) {
        if (m.starts_with("audio:")) lines.push_back(m);
    });
    auto device = std::make_unique<RecordingDevice>(false);
    auto voices = device->voices;  // the device is dropped when it fails to open
    Audio::SetDevice(std::move(device));
    ASSERT_EQ(lines, std::vector<std::string>{"audio: no output device (no sound card), playing silently"});

    auto& music = Source(AudioClip::Silent("theme", 1.0f));
    auto& sfx = Source(AudioClip::Silent("splash", 0.2f));
    music.Play();
    sfx.Play();
    sfx.PlayOneShot(AudioClip::Silent("coin", 0.1f));
    // By now the 0.2 s splash and the 0.1 s coin have run out but the 1 s theme has not, so clips
    // keep their timing with no working output.
    StepSeconds(0.5f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(sfx.isPlaying());
    StepSeconds(0.6f);
    EXPECT_FALSE(music.isPlaying());
    // Playback must never have reached the device that did not open, nor logged a second line.
    EXPECT_TRUE(voices->empty());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AudioTest, SourcesMoveToANewDeviceWhereTheyAre) {
    auto& s = Source(AudioClip::Silent("theme", 10.0f));
    s.loop = true;
    s.Play();
    StepSeconds(1.0f);
    auto device = std::make_unique<RecordingDevice>();
    auto& voices = *device->voices;
    Audio::SetDevice(std::move(device));
    StepFrames(1);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].loop);
    // The new voice picks up at the source's playhead instead of at 0. The tolerance leaves room
    // for the frames around the switch.
    EXPECT_NEAR(voices[0].startTime, 1.0f, 0.05f);
    EXPECT_EQ(AudioSource::All().size(), 1u);
}

}  // namespace
