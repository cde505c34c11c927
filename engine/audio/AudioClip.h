#pragma once
// A sound the game plays: its length, channel count, sample rate and, when it
// came from a file or from code, its samples. A placeholder with only a length
// stands in for a sound in headless runs and tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace wl {

// Interleaved samples: float in [-1, 1] or 16-bit PCM; monostate for a placeholder.
using AudioSamples = std::variant<std::monostate, std::vector<float>, std::vector<std::int16_t>>;

class AudioClip {
public:
    struct LoadResult {
        std::shared_ptr<AudioClip> clip;  // null on failure
        std::string error;                // why it failed, naming the file
        explicit operator bool() const { return clip != nullptr; }
    };

    // Reads a 16-bit PCM or 32-bit float WAV file; named after the file's stem.
    static LoadResult LoadWav(const std::filesystem::path& path);
    // Null (and an error logged) when channels or frequency is not positive.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int frequency);
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);

    AudioClip(std::string name, float length, int channels, int frequency, AudioSamples samples);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel; 0 for a placeholder.
    std::size_t frames() const;
    bool hasSamples() const { return !std::holds_alternative<std::monostate>(samples_); }
    const AudioSamples& samples() const { return samples_; }

private:
    std::string name_;
    float length_;
    int channels_;
    int frequency_;
    AudioSamples samples_;
};

}  // namespace wl
