#pragma once
// Reads the RIFF/WAVE container: 16-bit PCM and 32-bit float sample data, mono
// or interleaved channels. Anything else is refused with a reason.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace wl {

class WavDecoder {
public:
    struct Result {
        int channels = 0;
        int frequency = 0;
        AudioSamples samples;
        std::string error;  // empty on success
    };

    static Result Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace wl
