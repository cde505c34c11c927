#pragma once
// Writes mono 16-bit PCM WAV files, replacing the target atomically.
#include <filesystem>
#include <string>
#include <vector>

namespace wl::tools {

class WavFile {
public:
    // Samples in -1..1 (clamped); false with the reason in `error`.
    static bool Write(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
                      std::string& error);
};

}  // namespace wl::tools
