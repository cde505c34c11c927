#pragma once
// Checks a TrueType file against its own size before stb_truetype reads it.
// stb_truetype trusts every offset and count in a font, so a cut or damaged
// file would make it read far outside the bytes (or recurse for ever through
// glyphs made of each other). This walks the tables, records and glyphs the
// way stb_truetype reads them and refuses the file at the first one that does
// not fit, naming it. Only what the interface font needs is accepted: a single
// font (not a collection) with TrueType outlines.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace wl {

class TrueTypeCheck {
public:
    // Outline points of one glyph, components included: over four times
    // DejaVu's most detailed glyph, low enough that drawing one stays quick.
    static constexpr std::size_t MAX_GLYPH_POINTS = 4096;
    // How deep glyphs may be built of other glyphs.
    static constexpr int MAX_COMPONENT_DEPTH = 8;

    // Empty when stb_truetype can read the font safely; otherwise why not.
    static std::string Check(std::span<const std::uint8_t> bytes);
};

}  // namespace wl
