/*
 * Checks music, effect sounds and the sound bank by stepping frames and reading back what the
 * audio sources and clips report. The music tests reach the player through AudioManager's static
 * source and Instance, so a second player can be tested against the first. Silent clips of known
 * length make the moment a theme ends predictable. The sound bank tests need no scene, but one of
 * them changes the environment and the statics and has to put both back.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/PlayRandomSoundOnSpawn.h"
#include "game/audio/SetFXSourceVolume.h"
#include "game/audio/SoundBank.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

class Music : public HeadlessGame {
protected:
    // The themes and the volume are set before EndConstruction, so the player is complete when
    // construction closes. A maximum of 0.8 lets a check tell the applied setting from full
    // volume.
    AudioManager& MakePlayer(std::vector<AudioManager::Clip> themes) {
        engine().BeginConstruction();
        SceneObject& o = SceneObject::Create("Music");
        o.AddComponent<AudioSource>();
        auto& m = o.AddComponent<AudioManager>();
        m.themes = std::move(themes);
        m.maxVolume = 0.8f;
        engine().EndConstruction();
        return m;
    }
};

TEST_F(Music, ThemesFollowInRandomOrderWithRepeatsAndNoGap) {
    std::vector<AudioManager::Clip> themes{AudioClip::Silent("a", 0.5f), AudioClip::Silent("b", 0.5f),
                                           AudioClip::Silent("c", 0.5f)};
    MakePlayer(themes);
    AudioSource& source = *AudioManager::audioSource;
    ASSERT_TRUE(source.isPlaying()) << "the first theme starts with the player";
    std::map<std::string, int> played;
    bool repeated = false;
    std::string last = source.clip->name();
    bool silentBefore = false;
    // At 60 frames a second this is one minute, room for more than a hundred half-second themes,
    // so all three are practically certain to come up.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        StepFrames(1);
        // A theme ends at the close of a frame; the next one starts on the following frame.
        ASSERT_FALSE(silentBefore && !source.isPlaying()) << "two silent frames in a row at frame " << frame;
        silentBefore = !source.isPlaying();
        // A play position below one and a half steps limits the tally to the moment just after a
        // theme's start; the half step leaves room for rounding.
        if (source.isPlaying() && source.time() < step() * 1.5f) {
            ++played[source.clip->name()];
            repeated = repeated || source.clip->name() == last;
            last = source.clip->name();
        }
    }
    EXPECT_EQ(played.size(), 3u);
    EXPECT_TRUE(repeated) << "the same theme may come twice in a row";
}

TEST_F(Music, TheMusicVolumeChangesThePlayingThemeAtOnceAndASecondPlayerLeaves) {
    MakePlayer({AudioClip::Silent("a", 20)});
    EXPECT_FLOAT_EQ(AudioManager::audioSource->volume(), 0.8f);
    // No frame is stepped before the next check, so the new volume has to reach the source within
    // this call.
    AudioManager::SetMaxMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(AudioManager::audioSource->volume(), 0.3f);
    AudioManager* first = AudioManager::Instance;
    // Instance and the source are static, so a second player that took over would show as another
    // Instance or as theme "b".
    MakePlayer({AudioClip::Silent("b", 20)});
    StepFrames(1);
    EXPECT_EQ(AudioManager::Instance, first);
    EXPECT_EQ(AudioManager::audioSource->clip->name(), "a");
}

TEST_F(Music, ACrossFadeGoesSilentSwapsTheThemeAndComesBackUp) {
    AudioManager& m = MakePlayer({AudioClip::Silent("next", 20)});
    m.fadeTime = 2;
    // Takes the place of the theme the player began with, so the fade starts from a known clip.
    AudioManager::SetTrack(AudioClip::Silent("old", 20));
    AudioManager::audioSource->Play();
    m.PlayInternal(AudioClip::Silent("new", 20));
    // The checks fit a fadeTime of 2 split into one second down and one second up. After 0.9 s a
    // straight fall from 0.8 has reached 0.08, under the 0.2 limit, with the old theme still in
    // place; after 2.9 s the rise is over.
    StepSeconds(0.9f);
    EXPECT_EQ(AudioManager::audioSource->clip->name(), "old");
    EXPECT_LT(AudioManager::audioSource->volume(), 0.2f);
    StepSeconds(2);
    EXPECT_NE(AudioManager::audioSource->clip->name(), "old");
    EXPECT_TRUE(AudioManager::audioSource->isPlaying());
    EXPECT_NEAR(AudioManager::audioSource->volume(), 0.8f, 0.01f);
}

class Effects : public HeadlessGame {};

TEST_F(Effects, SpawnSoundsPlayOnceOnEverySpawnUnlessEffectsAreMuted) {
    auto a = AudioClip::Silent("a", 1), b = AudioClip::Silent("b", 1.5f);
    int heard = 0;
    for (float volume : {0.0f, 1.0f}) {
        AudioManager::SetSFXVolume(volume);
        // Reset for each volume, so the check after the loop sees only the last pass, the one at
        // full volume. The muted pass has to be checked inside the loop.
        heard = 0;
        for (int i = 0; i < 200; ++i) {
            SceneObject& o = SceneObject::Create("Spawned");
            auto& source = o.AddComponent<AudioSource>();
            // The options arrive after the component is added, so the sound can only be picked
            // from them later, in the frame stepped next. Both clips last at least a second and
            // are still playing when counted.
            o.AddComponent<PlayRandomSoundOnSpawn>().options = {a, b};
            StepFrames(1);
            heard += source.playingOneShots();
            Destroy(o);
        }
        if (volume == 0) {
            EXPECT_EQ(heard, 0);
        }
    }
    EXPECT_EQ(heard, 200);
}

TEST_F(Effects, AnEffectSourceTakesTheEffectVolume) {
    AudioManager::SetSFXVolume(0.5f);
    SceneObject& o = SceneObject::Create("Splash");
    auto& source = o.AddComponent<AudioSource>();
    o.AddComponent<SetFXSourceVolume>();
    StepFrames(1);
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);
    // The first volume was set before the source existed and was given a frame to arrive; this one
    // is checked with no frame between.
    AudioManager::SetSFXVolume(0.25f);
    EXPECT_FLOAT_EQ(source.volume(), 0.25f) << "later changes follow";
}

TEST(SoundBankTest, EverySoundHasSamplesAndTheThemesLastHalfAMinuteToAMinute) {
    for (const auto& clip : {SoundBank::Click(), SoundBank::Coin(), SoundBank::Gem(), SoundBank::Star(),
                             SoundBank::Tick(), SoundBank::BoatDestroyed(), SoundBank::Splash()}) {
        // Stops the test on an empty clip, because the checks below dereference it.
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->hasSamples()) << clip->name();
        EXPECT_LT(clip->length(), 2) << clip->name();
    }
    ASSERT_EQ(SoundBank::Themes().size(), 3u);
    for (const auto& theme : SoundBank::Themes()) {
        EXPECT_GE(theme->length(), 30) << theme->name();
        EXPECT_LE(theme->length(), 60) << theme->name();
    }
}

TEST(SoundBankTest, AMissingSoundIsReportedAndPlaysAsSilence) {
    TempFolder empty;
    ::setenv("WAKELINE_GENERATED", empty.path().c_str(), 1);
    // The reset comes after the variable is set and before the first request, so that no click
    // loaded earlier can answer for the empty folder.
    Statics::ResetAll();
    std::vector<std::string> errors;
    // Connected before the click is requested, or the report would be missed. The lambda writes to
    // errors by reference, so errors is declared first and outlives the connection.
    auto c = Log::OnMessage.Connect([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    const auto click = SoundBank::Click();
    ::unsetenv("WAKELINE_GENERATED");
    // Runs after the variable is unset, so later tests start neither with the empty folder nor
    // with the silent click. The local click is still read below and has to survive this reset.
    Statics::ResetAll();
    ASSERT_TRUE(click);
    EXPECT_FALSE(click->hasSamples());
    EXPECT_GT(click->length(), 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("click.wav"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace wl::test
