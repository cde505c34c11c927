/*
 * Walks the chunks of a RIFF/WAVE buffer, noting the fmt fields and the extent of the data chunk,
 * and converts samples only after the walk, so the two chunks may come in either order. Chunks
 * with other tags are skipped. A failure returns a Result made by Fail, which carries a reason and
 * no samples.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace wl {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// Well above any rate a sound is recorded at; the clip stores the rate as an int.
constexpr std::uint32_t MAX_FREQUENCY = 384000;

// Little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before the shift, since a top byte of 0x80 or more shifted by 24 does
    // not fit a signed 32-bit int.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
// Reads four bytes without a length check, so the caller must know they are there.
bool Tag(const std::uint8_t* p, std::string_view tag) { return std::memcmp(p, tag.data(), 4) == 0; }

struct Format {
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

WavDecoder::Result Fail(std::string why) {
    WavDecoder::Result r;
    r.error = std::move(why);
    return r;
}

}  // namespace

WavDecoder::Result WavDecoder::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
        return Fail("not a RIFF/WAVE file");

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        // Cannot wrap below zero, as the loop condition guarantees the 8 header bytes.
        const std::size_t available = bytes.size() - at - 8;
        if (Tag(chunk, "fmt ")) {
            if (size < 16 || size > available) return Fail("broken fmt chunk");
            const std::uint8_t* f = chunk + 8;
            Format fmt{U16(f), U16(f + 2), U32(f + 4), U16(f + 12), U16(f + 14)};
            if (fmt.encoding == FORMAT_EXTENSIBLE) {
                if (size < 40) return Fail("broken fmt chunk");
                fmt.encoding = U16(f + 24);  // first two bytes of the sub-format id
            }
            format = fmt;
        } else if (Tag(chunk, "data")) {
            // Writers that stream sometimes leave the size unset; take what is there.
            data = bytes.subspan(at + 8, std::min(size, available));
            haveData = true;
            if (size > available && size != 0xFFFFFFFFu) return Fail("data chunk is cut short");
        }
        // Nothing can follow a chunk that runs past the end of the buffer.
        if (size > available) break;
        // A chunk of size 5 moves the position on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) return Fail("no fmt chunk");
    if (!haveData) return Fail("no data chunk");
    const Format& f = *format;
    if (f.channels == 0) return Fail("zero channels");
    if (f.frequency == 0) return Fail("zero sample rate");
    if (f.frequency > MAX_FREQUENCY)
        return Fail("sample rate of " + std::to_string(f.frequency) + " Hz is past " + std::to_string(MAX_FREQUENCY));

    Result r;
    r.channels = f.channels;
    r.frequency = static_cast<int>(f.frequency);
    if (f.encoding == FORMAT_PCM && f.bits == 16) {
        // As channels is nonzero by now, this match also rules out a zero divisor below.
        if (f.blockAlign != f.channels * 2) return Fail("block size does not match 16-bit samples");
        // Only whole frames count: 10 bytes of stereo in blocks of 4 give 2 frames, so 4 samples,
        // and the last 2 bytes are dropped.
        std::vector<std::int16_t> samples(data.size() / f.blockAlign * f.channels);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(U16(data.data() + 2 * i));
        r.samples = std::move(samples);
    } else if (f.encoding == FORMAT_FLOAT && f.bits == 32) {
        if (f.blockAlign != f.channels * 4) return Fail("block size does not match 32-bit samples");
        std::vector<float> samples(data.size() / f.blockAlign * f.channels);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Assembling the word first and then copying its bits gives the same float whatever
            // the byte order of the host.
            const std::uint32_t raw = U32(data.data() + 4 * i);
            std::memcpy(&samples[i], &raw, sizeof raw);
        }
        r.samples = std::move(samples);
    } else {
        return Fail("unsupported sample format (encoding " + std::to_string(f.encoding) + ", " +
                    std::to_string(f.bits) + " bits); only 16-bit PCM and 32-bit float are read");
    }
    return r;
}

}  // namespace wl
