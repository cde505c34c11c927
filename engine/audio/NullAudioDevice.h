#pragma once
// The silent device: headless runs, tests, and a machine without sound output.
// It keeps track of voices so the model behaves as with a real device.
#include <set>

#include "engine/audio/AudioDevice.h"

namespace wl {

class NullAudioDevice : public AudioDevice {
public:
    bool Open(std::string& error) override;
    VoiceId Start(const VoiceParams& params) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetPaused(VoiceId, bool) override {}
    bool IsPlaying(VoiceId voice) const override { return voices_.contains(voice); }

    std::size_t voiceCount() const { return voices_.size(); }

private:
    std::set<VoiceId> voices_;
    VoiceId next_ = 1;
};

}  // namespace wl
