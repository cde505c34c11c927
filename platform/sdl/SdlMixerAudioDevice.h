#pragma once
// Sound through SDL2_mixer: each voice is one mixer channel playing the
// clip's samples converted once to the output format. Enough channels for
// the music and many overlapping effects. The dummy driver counts as no
// output, so a machine without sound gets the engine's single log line and
// plays silently.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace wl {

class SdlMixerAudioDevice : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;
    static constexpr int FREQUENCY = 44100;
    static constexpr int BUFFER_FRAMES = 1024;

    SdlMixerAudioDevice() = default;
    ~SdlMixerAudioDevice() override;

    bool Open(std::string& error) override;
    void Close() override;
    VoiceId Start(const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    // SDL2_mixer plays at the recorded pitch; the value is kept for the model only.
    void SetPitch(VoiceId, float) override {}
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsPlaying(VoiceId voice) const override;

    std::size_t cachedClips() const { return sounds_.size(); }

private:
    using Pcm = std::shared_ptr<const std::vector<Uint8>>;
    struct Sound {
        std::weak_ptr<const AudioClip> clip;
        Pcm pcm;
    };
    struct Voice {
        int channel = -1;          // -1: a clip without samples, heard as silence
        Mix_Chunk* chunk = nullptr;  // owned; points into pcm
        Pcm pcm;
    };

    Pcm Convert(const AudioClip& clip) const;
    Pcm SoundFor(const std::shared_ptr<const AudioClip>& clip);
    bool Owns(const Voice& v) const;
    void Release(Voice& v);
    // Frees the voices whose channel has finished or moved on.
    void Sweep();

    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    VoiceId next_ = 1;
    std::unordered_map<const AudioClip*, Sound> sounds_;
    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace wl
