/*
 * Builds clips from WAV files, from samples made in code, or as placeholders with only a length.
 * LoadWav checks the path and size, reads the whole file, lets WavDecoder unpack it and passes the
 * samples to Build, which the FromSamples overloads share. LoadWav reports a bad file as text in
 * its result, while Build logs its refusal.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/audio/WavDecoder.h"
#include "engine/base/Log.h"

namespace wl {

namespace {

template <class Sample>
std::shared_ptr<AudioClip> Build(std::string name, std::vector<Sample> samples, int channels, int frequency) {
    if (channels <= 0 || frequency <= 0) {
        Log::Error("audio: clip '" + name + "' needs positive channels and frequency");
        return nullptr;
    }
    // Must be computed before samples is moved into the clip. Only whole frames count: 44100
    // samples in 2 channels at 44100 Hz make 22050 frames, so 0.5 s.
    const float length = static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) /
                         static_cast<float>(frequency);
    return std::make_shared<AudioClip>(std::move(name), length, channels, frequency, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, float length, int channels, int frequency, AudioSamples samples)
    : name_(std::move(name)),
      length_(std::max(length, 0.0f)),
      channels_(channels),
      frequency_(frequency),
      samples_(std::move(samples)) {}

std::size_t AudioClip::frames() const {
    // The public constructor accepts any channel count, so zero has to be caught here before the
    // division.
    if (channels_ <= 0) return 0;
    return std::visit(
        [&](const auto& s) -> std::size_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, std::monostate>)
                return 0;
            else
                return s.size() / static_cast<std::size_t>(channels_);
        },
        samples_);
}

AudioClip::LoadResult AudioClip::LoadWav(const std::filesystem::path& path) {
    // Appended piece by piece: GCC 12 warns falsely on "literal" + std::string here.
    std::string where = path.string();
    where.insert(where.begin(), '\'');
    where.push_back('\'');
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {nullptr, "audio: no such file " + where};
    // The longest theme is under 2 MB; a file far past that is not one of the game's sounds.
    constexpr std::uintmax_t MAX_FILE_BYTES = 32u << 20;
    // A size that cannot be determined does not stop the load; a known size above 33554432 bytes
    // does, before the content is read into memory.
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > MAX_FILE_BYTES)
        return {nullptr, "audio: " + where + " is " + std::to_string(size) + " bytes, past the " +
                             std::to_string(MAX_FILE_BYTES) + " a sound may have"};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that fails to open sets the fail bit without the end-of-file bit, which this catches.
    if (!in && !in.eof()) return {nullptr, "audio: cannot read " + where};

    WavDecoder::Result wav = WavDecoder::Decode(bytes);
    if (!wav.error.empty()) return {nullptr, "audio: " + where + " is not a usable WAV: " + wav.error};
    std::string name = path.stem().string();
    std::shared_ptr<AudioClip> clip;
    // A decode without an error holds either floats or 16-bit integers, so the std::get below
    // cannot throw. Its channels and frequency are positive too, so Build does not refuse them.
    if (auto* f = std::get_if<std::vector<float>>(&wav.samples))
        clip = Build(std::move(name), std::move(*f), wav.channels, wav.frequency);
    else
        clip = Build(std::move(name), std::move(std::get<std::vector<std::int16_t>>(wav.samples)), wav.channels,
                     wav.frequency);
    return {std::move(clip), {}};
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    return Build(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int frequency) {
    return Build(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    // With no samples, the channel count and rate are only nominal; the constructor raises a
    // negative length to 0.
    return std::make_shared<AudioClip>(std::move(name), seconds, 1, 44100, std::monostate{});
}

}  // namespace wl
