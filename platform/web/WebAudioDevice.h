#pragma once
// Sound in the browser, through emscripten's OpenAL (Web Audio underneath):
// one OpenAL buffer per clip, kept while the clip lives, and one source per
// voice. Browsers start sound only after a tap, a click or a key on the page;
// until then voices play silently, and emscripten's OpenAL resumes its audio
// context at that first touch by itself.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace wl {

class WebAudioDevice : public AudioDevice {
public:
    ~WebAudioDevice() override;

    bool Open(std::string& error) override;
    void Close() override;
    VoiceId Start(const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    struct Sound {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    // 0 for a clip that has nothing to play (a placeholder: the voice only keeps time).
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    // Frees the sources that finished and the buffers of clips that are gone.
    void Sweep();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::unordered_map<const AudioClip*, Sound> sounds_;
    std::map<VoiceId, ALuint> voices_;  // 0: a silent voice
    VoiceId next_ = 1;
};

}  // namespace wl
