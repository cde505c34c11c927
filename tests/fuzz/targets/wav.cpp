// Fuzzes the WAV reader: any bytes either give a reason or decode to samples
// that fit the input and make a clip the audio code accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        wl::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    wl::WavDecoder::Result wav = wl::WavDecoder::Decode(std::span<const std::uint8_t>(data, size));
    if (!wav.error.empty()) return 0;
    if (wav.channels <= 0 || wav.frequency <= 0) std::abort();
    std::shared_ptr<wl::AudioClip> clip;
    if (auto* pcm = std::get_if<std::vector<std::int16_t>>(&wav.samples)) {
        if (pcm->size() % static_cast<std::size_t>(wav.channels) != 0 || pcm->size() * 2 > size) std::abort();
        clip = wl::AudioClip::FromSamples("fuzz", std::move(*pcm), wav.channels, wav.frequency);
    } else if (auto* f = std::get_if<std::vector<float>>(&wav.samples)) {
        if (f->size() % static_cast<std::size_t>(wav.channels) != 0 || f->size() * 4 > size) std::abort();
        clip = wl::AudioClip::FromSamples("fuzz", std::move(*f), wav.channels, wav.frequency);
    } else {
        std::abort();  // success without samples
    }
    if (!clip || clip->length() < 0.0f) std::abort();
    return 0;
}
