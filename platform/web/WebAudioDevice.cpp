/*
 * Plays clips as OpenAL voices. Start first sweeps out what has finished, then takes the clip's
 * cached or newly uploaded buffer, attaches it to a new source and files that source under a fresh
 * id. The other voice calls look the id up again, so an id that was stopped or swept away is
 * simply ignored, or reported as not playing. Open has to succeed before Start gives out voices,
 * and Close releases everything in the reverse order of its making.
 */
#include "platform/web/WebAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace wl {

WebAudioDevice::~WebAudioDevice() { Close(); }

bool WebAudioDevice::Open(std::string& error) {
    if (context_) return true;
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        error = "this browser offers no Web Audio";
        return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_) {
        error = "no audio context could be made";
        // Close returns early without a context, so the device has to be released here; clearing
        // the pointer leaves a later Open a fresh start.
        alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    alcMakeContextCurrent(context_);
    return true;
}

void WebAudioDevice::Close() {
    if (!context_) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer a source still uses,
    // and both go while their context is still current.
    for (auto& [id, source] : voices_)
        if (source) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
    voices_.clear();
    for (auto& [clip, sound] : sounds_) alDeleteBuffers(1, &sound.buffer);
    sounds_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
}

ALuint WebAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = sounds_.find(clip.get());
    // The map is keyed by address, which a new clip may reuse after an old one died; the weak
    // pointer tells them apart, since an expired one locks to null.
    if (it != sounds_.end() && it->second.clip.lock() == clip) return it->second.buffer;
    if (!clip->hasSamples() || clip->frames() == 0 || clip->channels() < 1 || clip->channels() > 2) return 0;
    std::vector<std::int16_t> pcm;
    if (const auto* shorts = std::get_if<std::vector<std::int16_t>>(&clip->samples())) {
        pcm = *shorts;
    } else if (const auto* floats = std::get_if<std::vector<float>>(&clip->samples())) {
        pcm.reserve(floats->size());
        // Clamping first keeps the product within 16 bits: 0.5 becomes 16384, and both 1.0 and 1.7
        // become 32767.
        for (float f : *floats) pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f)));
    }
    if (pcm.empty()) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    if (it != sounds_.end()) alDeleteBuffers(1, &it->second.buffer);
    sounds_[clip.get()] = {clip, buffer};
    return buffer;
}

void WebAudioDevice::Sweep() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = AL_STOPPED;
        if (it->second) alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        // Paused voices are not AL_STOPPED and silent ones have no source, so both stay until Stop
        // or Close.
        if (it->second && state == AL_STOPPED) {
            alDeleteSources(1, &it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if (it->second.clip.expired()) {
            // A buffer still attached to a source cannot go yet.
            alDeleteBuffers(1, &it->second.buffer);
            // The entry stays in the map, so the next sweep tries again.
            if (alGetError() != AL_NO_ERROR) {
                ++it;
                continue;
            }
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
}

VoiceId WebAudioDevice::Start(const VoiceParams& params) {
    if (!context_ || !params.clip) return NO_VOICE;
    Sweep();
    const VoiceId id = next_++;
    const ALuint buffer = BufferFor(params.clip);
    if (!buffer) {
        // The caller still gets a valid id; the voice counts as playing until it is stopped.
        voices_[id] = 0;
        return id;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return NO_VOICE;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // Interface sounds: no position, no distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_GAIN, std::clamp(params.volume, 0.0f, 1.0f));
    // OpenAL accepts only a pitch above zero, so 0 or a negative value plays at 0.01.
    alSourcef(source, AL_PITCH, std::max(params.pitch, 0.01f));
    if (params.startTime > 0) alSourcef(source, AL_SEC_OFFSET, params.startTime);
    alSourcePlay(source);
    voices_[id] = source;
    return id;
}

void WebAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second) {
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
    }
    voices_.erase(it);
}

void WebAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second) alSourcef(it->second, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioDevice::SetPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second) alSourcef(it->second, AL_PITCH, std::max(pitch, 0.01f));
}

void WebAudioDevice::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second) return;
    if (paused)
        alSourcePause(it->second);
    else
        alSourcePlay(it->second);
}

bool WebAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (!it->second) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // A paused voice still counts as playing; only a finished one does not.
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

}  // namespace wl
