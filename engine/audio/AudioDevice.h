#pragma once
// What an audio backend implements: voices, each one clip playing at a volume
// and pitch. The audio model (AudioSource, Audio) decides when voices start,
// change and end; the device only makes them heard.
#include <cstdint>
#include <memory>
#include <string>

namespace wl {

class AudioClip;

using VoiceId = std::uint32_t;
constexpr VoiceId NO_VOICE = 0;

struct VoiceParams {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // already includes mute and the listener's master volume
    float pitch = 1;
    bool loop = false;
    float startTime = 0;  // seconds into the clip
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Returns false with the reason in `error` when there is no output to open.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() {}

    // Returns NO_VOICE when the voice cannot be started.
    virtual VoiceId Start(const VoiceParams& params) = 0;
    // Unknown or finished voices are ignored by all of these.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

}  // namespace wl
