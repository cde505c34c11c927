/*
 * Turns requests to play into device voices. Play, PlayOneShot, Pause and SetTime record what is
 * wanted; Advance, run by Audio once per frame, moves the playheads, ends what has finished, then
 * starts or adjusts voices. The source tells from its own clock when a clip is over and does not
 * ask the device. Sources join a shared list of raw pointers on construction and leave it on
 * destruction, which is how Audio reaches them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

namespace wl {

AudioSource::AudioSource() { all_.push_back(this); }

AudioSource::AudioSource(std::shared_ptr<const AudioClip> c, bool play) : clip(std::move(c)), playOnCreate(play) {
    all_.push_back(this);
}

AudioSource::~AudioSource() {
    if (AudioDevice* device = Audio::CurrentDevice()) ReleaseVoices(*device);
    std::erase(all_, this);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: '" + sceneObject().name + "' cannot play while inactive or disabled");
        return;
    }
    if (!clip) {
        Log::Warning("audio: '" + sceneObject().name + "' has no clip to play");
        return;
    }
    if (AudioDevice* device = Audio::CurrentDevice(); device && voice_ != NO_VOICE) device->Stop(voice_);
    voice_ = NO_VOICE;
    // A separate hold on the clip, so assigning another one to the source leaves the current
    // playback and its length alone.
    playingClip_ = clip;
    playing_ = true;
    paused_ = false;
    begun_ = false;
    time_ = 0;
}

void AudioSource::Stop() {
    if (AudioDevice* device = Audio::CurrentDevice()) ReleaseVoices(*device);
    voice_ = NO_VOICE;
    oneShots_.clear();
    playing_ = paused_ = begun_ = false;
    time_ = 0;
    playingClip_.reset();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("audio: '" + sceneObject().name + "' cannot play a one-shot while inactive or disabled");
        return;
    }
    oneShots_.push_back({std::move(c), volumeScale});
}

void AudioSource::SetTime(float seconds) {
    const float length = playingClip_ ? playingClip_->length() : clip ? clip->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
    // The voice picks up from the new playhead at the end of the frame.
    if (AudioDevice* device = Audio::CurrentDevice(); device && voice_ != NO_VOICE) device->Stop(voice_);
    voice_ = NO_VOICE;
    // The next Advance then starts a voice at exactly this time, without first adding its frame
    // time.
    begun_ = false;
}

void AudioSource::OnEnable() {
    if (playOnCreate) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0;
    // The scaled source volume is capped before the master volume applies: 0.5 scaled by 3 is cut
    // to 1, and a master volume of 0.4 then gives 0.4.
    return std::clamp(volume_ * scale, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

VoiceId AudioSource::StartVoice(AudioDevice& device, const std::shared_ptr<const AudioClip>& c, float scale,
                                bool looping, float at) const {
    return device.Start({c, EffectiveVolume(scale), pitch, looping, at});
}

void AudioSource::ReleaseVoices(AudioDevice& device) {
    // The ids stay set here, so a caller that lives on must clear them itself.
    if (voice_ != NO_VOICE) device.Stop(voice_);
    for (OneShot& s : oneShots_)
        if (s.voice != NO_VOICE) device.Stop(s.voice);
}

void AudioSource::ForgetVoices() {
    voice_ = NO_VOICE;
    for (OneShot& s : oneShots_) s.voice = NO_VOICE;
}

void AudioSource::Advance(float dt, AudioDevice& device) {
    // Real time passes at the clip's pitch; a negative pitch plays backwards at that rate.
    const float rate = std::abs(pitch);
    if (playing_) {
        const float length = playingClip_->length();
        if (begun_ && !paused_) {
            time_ += dt * rate;
            if (time_ >= length) {
                // In a 2 s loop, a playhead at 1.9 s that moves 0.3 s lands on 0.2 s. The length
                // check keeps zero out of fmod, which would return NaN.
                if (loop && length > 0) {
                    time_ = std::fmod(time_, length);
                } else {
                    Stop();
                }
            }
        }
    }
    // Tested again because Stop above may have ended playback and dropped the clip.
    if (playing_) {
        begun_ = true;
        // The device has no call to change looping on a running voice, so the voice is restarted
        // at the playhead.
        if (voice_ != NO_VOICE && loop != sentLoop_) {
            device.Stop(voice_);
            voice_ = NO_VOICE;
        }
        const float volume = EffectiveVolume(1);
        // A start that fails leaves NO_VOICE, so it is tried again on the next frame while the
        // playhead keeps moving.
        if (voice_ == NO_VOICE) {
            voice_ = StartVoice(device, playingClip_, 1, loop, time_);
            sentVolume_ = volume;
            sentPitch_ = pitch;
            sentLoop_ = loop;
            // If the source is paused, the comparison below then pauses the new voice at once.
            sentPaused_ = false;
        }
        if (voice_ != NO_VOICE) {
            if (volume != sentVolume_) device.SetVolume(voice_, sentVolume_ = volume);
            if (pitch != sentPitch_) device.SetPitch(voice_, sentPitch_ = pitch);
            if (paused_ != sentPaused_) device.SetPaused(voice_, sentPaused_ = paused_);
        }
    }

    for (OneShot& s : oneShots_) {
        if (s.begun) {
            s.elapsed += dt * rate;
            if (s.elapsed >= s.clip->length()) {
                if (s.voice != NO_VOICE) device.Stop(s.voice);
                // An empty clip marks the entry for removal after the loop; erasing it here would
                // invalidate the iteration.
                s.clip.reset();
                continue;
            }
        }
        s.begun = true;
        if (s.voice == NO_VOICE) s.voice = StartVoice(device, s.clip, s.volumeScale, false, s.elapsed);
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip; });
}

void AudioSource::ResetStatics() { all_.clear(); }

}  // namespace wl
