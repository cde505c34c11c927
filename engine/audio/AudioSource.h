#pragma once
// Plays a clip on an object: music, engine hum, pickups. It keeps the playhead
// itself (advanced by Audio each frame in real time), so "has the theme ended"
// reads the same with a sound card, the silent device or in tests.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class AudioSource : public Component {
public:
    AudioSource();
    explicit AudioSource(std::shared_ptr<const AudioClip> clip, bool playOnCreate = false);
    ~AudioSource() override;

    // Takes effect at the next Play.
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    // Plays each time the source wakes (created, or enabled again).
    bool playOnCreate = false;

    float volume() const { return volume_; }
    void SetVolume(float v);

    // From the start; a source that is not active and enabled does not play.
    void Play();
    // Also ends this source's one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Fires and forgets `clip` on top of whatever this source plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    // The main clip only (not one-shots); false while paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    int playingOneShots() const { return static_cast<int>(oneShots_.size()); }
    // Playhead in seconds; wraps on a looping clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Every source that exists, for the backend and Audio.
    static const std::vector<AudioSource*>& All() { return all_; }

    WL_STATICS_RESET(AudioSource);

private:
    friend class Audio;

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale;
        float elapsed = 0;
        bool begun = false;  // heard for a frame already
        VoiceId voice = NO_VOICE;
    };

    // One frame of real time: moves the playheads, ends what has finished and
    // brings the device's voices in line.
    void Advance(float dt, AudioDevice& device);
    // The device changed: voices restart on the new one where they are.
    void ForgetVoices();
    void ReleaseVoices(AudioDevice& device);
    float EffectiveVolume(float scale) const;
    VoiceId StartVoice(AudioDevice& device, const std::shared_ptr<const AudioClip>& c, float scale, bool looping,
                       float at) const;

    float volume_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    bool begun_ = false;  // the voice has been started, so real time moves the playhead
    float time_ = 0;
    std::shared_ptr<const AudioClip> playingClip_;
    VoiceId voice_ = NO_VOICE;
    float sentVolume_ = -1;
    float sentPitch_ = 1;
    bool sentLoop_ = false;
    bool sentPaused_ = false;
    std::vector<OneShot> oneShots_;

    static inline std::vector<AudioSource*> all_;
};

}  // namespace wl
