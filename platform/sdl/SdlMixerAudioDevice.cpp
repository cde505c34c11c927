/*
 * Plays clips by converting their samples to the mixer's output format and giving each voice a
 * channel and a chunk that points into the converted samples. Start sweeps finished voices,
 * fetches or makes the conversion, and records the voice under a new id that the other calls look
 * up. The mixer reuses channels, so a voice checks that its channel still plays its own chunk
 * before touching it. Conversions are shared between voices of the same clip and dropped after the
 * clip has gone.
 */
#include "platform/sdl/SdlMixerAudioDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <variant>

#include "engine/audio/AudioClip.h"

namespace wl {

namespace {

// ALSA prints its own complaints (a missing card, an unknown device) straight
// to the terminal as SDL probes it; the game says in one line of its own
// when there is no sound. SDL loads ALSA itself, so the game reaches ALSA's
// error handler the same way, and does nothing where ALSA is missing.
void AlsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The static runs this once per process. The library handle is kept open, so the installed
    // handler stays in force when SDL loads ALSA.
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(&AlsaSaysNothing) == 0;
    }();
    (void)done;
}

}  // namespace

SdlMixerAudioDevice::~SdlMixerAudioDevice() { Close(); }

// Opening twice is harmless. Each failure after the subsystem has started stops it again, so a
// failed Open leaves nothing for Close to undo.
bool SdlMixerAudioDevice::Open(std::string& error) {
    if (open_) return true;
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string(driver) == "dummy") {
        error = "the audio driver is 'dummy'";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, BUFFER_FRAMES) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    int channels = 0;
    // The device may open with other values than those requested; Convert and the offset in Start
    // depend on the real ones.
    Mix_QuerySpec(&frequency_, &format_, &channels);
    channels_ = channels;
    open_ = true;
    return true;
}

void SdlMixerAudioDevice::Close() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and chunks are freed before the samples they
    // point into. The conversions go too, because a later Open may get another format.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) Release(v);
    voices_.clear();
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

SdlMixerAudioDevice::Pcm SdlMixerAudioDevice::Convert(const AudioClip& clip) const {
    const auto* floats = std::get_if<std::vector<float>>(&clip.samples());
    const auto* shorts = std::get_if<std::vector<std::int16_t>>(&clip.samples());
    const Uint8* src = floats ? reinterpret_cast<const Uint8*>(floats->data()) : reinterpret_cast<const Uint8*>(shorts->data());
    const std::size_t bytes = floats ? floats->size() * sizeof(float) : shorts->size() * sizeof(std::int16_t);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, floats ? AUDIO_F32SYS : AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                          clip.frequency(), format_, static_cast<Uint8>(channels_), frequency_) < 0)
        return nullptr;
    // SDL converts in place and may need more room than the input, so the buffer is made len_mult
    // times as large and cut to the final length afterwards.
    auto out = std::make_shared<std::vector<Uint8>>(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(out->data(), src, bytes);
    if (cvt.needed) {
        cvt.buf = out->data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        out->resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        out->resize(bytes);
    }
    return out;
}

SdlMixerAudioDevice::Pcm SdlMixerAudioDevice::SoundFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = sounds_.find(clip.get());
    // The map is keyed by address, which a new clip may reuse after the old one is destroyed;
    // comparing the locked weak pointer catches that.
    if (it != sounds_.end() && it->second.clip.lock() == clip) return it->second.pcm;
    Pcm pcm = Convert(*clip);
    if (pcm) sounds_[clip.get()] = {clip, pcm};
    return pcm;
}

bool SdlMixerAudioDevice::Owns(const Voice& v) const {
    // A paused channel still counts as playing. The chunk comparison tells this voice's sound from
    // a later one on the same channel.
    return v.channel >= 0 && Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk;
}

void SdlMixerAudioDevice::Release(Voice& v) {
    if (!v.chunk) return;
    // Halting without the ownership check could cut off another voice that has since been given
    // the channel.
    if (Owns(v)) Mix_HaltChannel(v.channel);
    Mix_FreeChunk(v.chunk);
    v.chunk = nullptr;
}

void SdlMixerAudioDevice::Sweep() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Silent voices have channel -1 and no end to detect, so they stay until Stop or Close.
        if (it->second.channel >= 0 && !Owns(it->second)) {
            Release(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(sounds_, [](const auto& item) { return item.second.clip.expired(); });
}

VoiceId SdlMixerAudioDevice::Start(const VoiceParams& params) {
    if (!open_ || !params.clip) return NO_VOICE;
    Sweep();
    const VoiceId id = next_++;
    if (!params.clip->hasSamples() || params.clip->frames() == 0) {
        voices_[id] = Voice{};
        return id;
    }
    Pcm pcm = SoundFor(params.clip);
    if (!pcm || pcm->empty()) return NO_VOICE;
    const std::size_t frameBytes = static_cast<std::size_t>(channels_) * (SDL_AUDIO_BITSIZE(format_) / 8);
    // A looping voice restarts the whole clip; SDL_mixer loops what it was given.
    std::size_t offset = 0;
    if (!params.loop && params.startTime > 0) {
        // Rounding down to whole frames keeps the channels aligned: 0.5 s at 44100 Hz in 16-bit
        // stereo is 22050 frames of 4 bytes, offset 88200.
        offset = static_cast<std::size_t>(std::floor(params.startTime * static_cast<float>(frequency_))) * frameBytes;
        if (offset >= pcm->size()) return NO_VOICE;
    }
    // The chunk refers to these samples without copying them, which is why the voice stores pcm
    // alongside it.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm->data()) + offset, static_cast<Uint32>(pcm->size() - offset));
    if (!chunk) return NO_VOICE;
    Mix_VolumeChunk(chunk, MIX_MAX_VOLUME);
    // Takes the first free channel and fails when all are busy. A loop count of -1 repeats without
    // end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return NO_VOICE;
    }
    voices_[id] = Voice{channel, chunk, pcm};
    // SetVolume finds the voice by id, so it has to come after the voice is stored.
    SetVolume(id, params.volume);
    return id;
}

void SdlMixerAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void SdlMixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Owns(it->second)) return;
    // The mixer's scale ends at MIX_MAX_VOLUME, 128, so 0.3 gives 38.4 and is set as 38.
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !Owns(it->second)) return;
    if (paused)
        Mix_Pause(it->second.channel);
    else
        Mix_Resume(it->second.channel);
}

bool SdlMixerAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A silent voice reports playing until it is stopped; one with samples does so until its
    // channel finishes or is taken over.
    return it->second.channel < 0 || Owns(it->second);
}

}  // namespace wl
