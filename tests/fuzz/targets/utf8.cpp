// The UTF-8 decoder of interface texts: any bytes decode to Unicode
// scalar values only, each well-formed sequence to its code point and every
// other byte to one replacement mark, so decoding and encoding again gives the
// input back wherever it was well-formed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/TextLayout.h"
#include "tests/fuzz/support/FuzzSupport.h"

namespace {

// Whether a well-formed sequence starts at `s`: its bits name a scalar value
// whose shortest encoding is these very bytes.
bool WellFormedAt(std::string_view s) {
    if (s.empty()) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || s.size() < length) return false;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if ((c >> 6) != 2) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    return wl::TextLayout::Encode(cp) == s.substr(0, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = wl::fuzz::Text(data, size);
    const std::u32string decoded = wl::TextLayout::Decode(input);
    FUZZ_CHECK(decoded.size() <= size);
    // Walk the input again beside the output: each code point is either the
    // encoding of the bytes it came from or a replacement for exactly one byte
    // that starts no well-formed sequence.
    std::size_t at = 0;
    for (char32_t cp : decoded) {
        FUZZ_CHECK(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
        const std::string bytes = wl::TextLayout::Encode(cp);
        if (input.substr(at, bytes.size()) == bytes) {
            at += bytes.size();
        } else if (cp == U'\uFFFD' && !WellFormedAt(input.substr(at))) {
            ++at;
        } else {
            FUZZ_CHECK(!"a code point that is neither its bytes nor a replacement");
        }
    }
    FUZZ_CHECK(at == size);
    return 0;
}
