#pragma once
// A sound device that plays nothing aloud: it mixes its voices itself, in
// step with the frames, when asked for the next stretch of sound. A recording
// takes its sound track from it, so the track is the game's own mix, sample
// for sample the same however long each frame took to draw and encode.
//
// It mixes the way the window's SDL_mixer device plays: clips converted to
// the output rate and to stereo, each voice at its volume, summed and
// clipped; a looping voice repeats the whole clip, a start time skips into a
// clip that does not loop, and the pitch is not applied.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace wl {

class SteppedMixer : public AudioDevice {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 2;

    bool Open(std::string&) override { return true; }
    void Close() override { voices_.clear(); }
    VoiceId Start(const VoiceParams& params) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId, float) override {}
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.contains(voice); }

    // The next `frames` sample frames of the mix, interleaved stereo in [-1, 1];
    // playing voices move on by as much, and those that reach their end stop.
    void Mix(std::size_t frames, std::vector<float>& out);
    // Sample frames of sound under the first `videoFrames` frames of a video
    // at `fps`: frame i's share is SamplesUntil(i + 1) - SamplesUntil(i), so
    // the track never drifts from the pictures.
    static std::size_t SamplesUntil(long videoFrames, int fps);

    std::size_t voiceCount() const { return voices_.size(); }

private:
    using Pcm = std::shared_ptr<const std::vector<float>>;  // interleaved stereo at FREQUENCY
    struct Voice {
        Pcm pcm;
        std::size_t position = 0;  // in sample frames
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    struct Sound {
        std::weak_ptr<const AudioClip> clip;
        Pcm pcm;
    };
    Pcm SoundFor(const std::shared_ptr<const AudioClip>& clip);

    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Sound> sounds_;
};

}  // namespace wl
