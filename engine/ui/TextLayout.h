#pragma once
// Places a text's glyphs inside a rect: lines broken at spaces (or after a
// slash of a word too long for the line, such as a file path, or else inside
// it), aligned, and cut off or ended with an
// ellipsis when they overflow. Measured with the font's real advances and
// kerning, so what wraps here is what the screen shows.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace wl {

class Font;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
enum class TextOverflow {
    Overflow,  // lines run past the rect
    Truncate,  // lines that don't fit are dropped
    Ellipsis,  // like Truncate, with "…" ending the last line shown
};

struct TextSettings {
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1.0f;  // multiplier of the font's line height
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vector2 pen{0.0f};  // origin on the baseline, relative to the rect's bottom-left
    float advance = 0.0f;
    int line = 0;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.0f;     // without trailing spaces
    float baseline = 0.0f;  // relative to the rect's bottom
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Vector2 size{0.0f};      // widest line, height of all lines
    bool truncated = false;  // lines or glyphs were dropped

    static TextLayout Build(std::u32string_view text, const Font& font, const TextSettings& settings, Vector2 rectSize);
    // Each byte that does not belong to a well-formed UTF-8 sequence (stray or missing
    // continuation bytes, overlong forms, surrogates, code points past U+10FFFF) becomes U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    // The UTF-8 bytes of one Unicode scalar value; nothing for a surrogate or
    // a value past U+10FFFF, which no well-formed text holds.
    static std::string Encode(char32_t codePoint);
};

}  // namespace wl
