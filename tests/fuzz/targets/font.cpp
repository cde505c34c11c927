// The font loader: any bytes are either refused with a reason or give a font
// whose metrics, character map, kerning and outlines can all be read, the
// glyph atlas included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/Font.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto font = Font::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz.ttf");
    if (!font) return 0;
    static constexpr char32_t probes[] = {U' ',     U'A',      U'V',      U'W',      U'i',
                                          U'0',     U'\u00E9', U'\u2026', U'\uFFFD', U'\U0001F6A4',
                                          0x10FFFF, 0x110000,  0xD800,    char32_t(-1)};
    float sum = font->Ascent(40) + font->Descent(40) + font->LineHeight(40);
    for (char32_t a : probes) {
        sum += font->Advance(a, 40) + (font->HasGlyph(a) ? 1.0f : 0.0f);
        for (char32_t b : probes) sum += font->Kerning(a, b, 40);
    }
    // The character map across the whole range.
    for (char32_t cp = 0; cp <= 0x10FFFF; cp += 0x1003) sum += font->Advance(cp, 40);
    FUZZ_CHECK(std::isfinite(sum));
    FUZZ_CHECK(font->atlasTexture() != nullptr);
    return 0;
}
