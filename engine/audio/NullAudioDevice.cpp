/*
 * Issues voice ids counting up from 1 and refuses a voice without a clip.
 */
#include "engine/audio/NullAudioDevice.h"

namespace wl {

bool NullAudioDevice::Open(std::string& error) {
    error.clear();
    return true;
}

VoiceId NullAudioDevice::Start(const VoiceParams& params) {
    if (!params.clip) return NO_VOICE;
    voices_.insert(next_);
    return next_++;
}

}  // namespace wl
