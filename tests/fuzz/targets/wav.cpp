// The WAV reader: any bytes either give a reason or decode to samples that fit
// the input and make a clip the audio code accepts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WavDecoder::Result wav = WavDecoder::Decode(std::span<const std::uint8_t>(data, size));
    if (!wav.error.empty()) return 0;
    FUZZ_CHECK(wav.channels > 0 && wav.frequency > 0);
    const auto channels = static_cast<std::size_t>(wav.channels);
    std::shared_ptr<AudioClip> clip;
    if (auto* pcm = std::get_if<std::vector<std::int16_t>>(&wav.samples)) {
        FUZZ_CHECK(pcm->size() % channels == 0 && pcm->size() * 2 <= size);
        clip = AudioClip::FromSamples("fuzz", std::move(*pcm), wav.channels, wav.frequency);
    } else {
        auto* f = std::get_if<std::vector<float>>(&wav.samples);
        FUZZ_CHECK(f != nullptr);  // a success always has samples
        FUZZ_CHECK(f->size() % channels == 0 && f->size() * 4 <= size);
        clip = AudioClip::FromSamples("fuzz", std::move(*f), wav.channels, wav.frequency);
    }
    FUZZ_CHECK(clip != nullptr && clip->length() >= 0.0f);
    return 0;
}
