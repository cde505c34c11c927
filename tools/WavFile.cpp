/*
 * Assembles a complete WAV image in a string, header first and then the samples, and hands it to
 * the atomic writer in one call. Numbers go out low byte first, whatever the host's byte order.
 */
#include "tools/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/storage/AtomicFile.h"

namespace wl::tools {
namespace {
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

bool WavFile::Write(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
                    std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts the bytes after this field: 36 of header plus the data, so 100 samples give 236.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamping before scaling keeps the result within -32767..32767, so the narrowing cast
        // can't overflow.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return AtomicFile::WriteAtomic(file, out, &error, AtomicFile::Flush::Skip);
}

}  // namespace wl::tools
