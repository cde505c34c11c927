/*
 * Lays text out in stages that each feed the next: measure every character, split paragraphs into
 * runs of indices, drop the lines that don't fit the height, cut the ones too wide, then place
 * what is left. Runs index the original text until the cutting stage copies them, so a cut or an
 * added ellipsis never shifts another line. Build keeps no state between calls; its result depends
 * only on its arguments. Encode and Decode convert between UTF-8 and the code points Build works
 * on.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace wl {

namespace {
constexpr char32_t ELLIPSIS = U'\u2026';
// Tolerance on every fit test, so rounding in a sum of advances doesn't wrap or cut text whose
// rect is exactly its own size.
constexpr float FIT_SLACK = 0.01f;

struct Run {
    int begin, end;  // codepoint indices, end exclusive
};

// Negative, infinite and NaN sizes all become 0, so the comparisons and divisions below work on
// ordinary numbers.
float Sane(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
}  // namespace

// The first byte carries the length mark and the top bits, each later byte six more bits. U+2026
// gives E2 80 A6: 0x2026 >> 12 is 2, the middle six bits are 0 and the low six are 0x26.
std::string TextLayout::Encode(char32_t c) {
    std::string out;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte fixes the length and the range of the second byte: that range is what
        // rules out overlong forms (C0, C1, E0 80..9F, F0 80..8F), the surrogates (ED A0..BF) and
        // code points past U+10FFFF (F4 90..BF, F5..FF).
        int extra = -1;
        char32_t cp = b;
        unsigned char low = 0x80, high = 0xBF;
        if (b < 0x80) {
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        }
        // The first test short-circuits, so the -1 of an invalid lead byte is never cast to an
        // unsigned length. The second keeps a sequence cut off by the end of the string from being
        // read past it.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if (k == 1 ? (c < low || c > high) : (c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the bad byte is skipped, so a good character after it survives: E2 41 42
            // decodes to U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout TextLayout::Build(std::u32string_view text, const Font& font, const TextSettings& settings,
                             Vector2 rectSize) {
    TextLayout out;
    const float size = Sane(settings.fontSize);
    const float maxWidth = Sane(rectSize.x);
    const float maxHeight = Sane(rectSize.y);
    const float spacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;
    const float lineHeight = font.LineHeight(size) * spacing;
    const float ascent = font.Ascent(size);
    const int n = static_cast<int>(text.size());

    std::vector<float> advance(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        const char32_t cp = text[static_cast<std::size_t>(i)];
        if (cp == U'\n') continue;
        float a = font.Advance(cp, size);
        // Neighbours on either side of a newline are never kerned together, and the newline itself
        // keeps an advance of 0.
        if (i > 0 && text[static_cast<std::size_t>(i - 1)] != U'\n') a += font.Kerning(text[static_cast<std::size_t>(i - 1)], cp, size);
        advance[static_cast<std::size_t>(i)] = a;
    }

    // Break into lines.
    std::vector<Run> runs;
    int start = 0;
    // Runs one step past the last character so the final paragraph is closed too. Empty text
    // therefore gives one empty line, and "a\n" gives two lines.
    for (int p = 0; p <= n; ++p) {
        if (p < n && text[static_cast<std::size_t>(p)] != U'\n') continue;
        const int end = p;  // one paragraph: [start, end)
        int i = start;
        if (i == end) runs.push_back({i, i});
        while (i < end) {
            int lastSpace = -1;
            // Just after the line's last slash: a path breaks there rather than inside a name.
            int afterSlash = -1;
            float w = 0;
            int j = i;
            int lineEnd = end, next = end;
            for (; j < end; ++j) {
                const char32_t cp = text[static_cast<std::size_t>(j)];
                const float a = advance[static_cast<std::size_t>(j)];
                // A space never starts a new line, it hangs past the edge instead. Requiring j > i
                // leaves at least one character on each line, so the loop advances even when the
                // rect has no width.
                if (settings.wrap && cp != U' ' && j > i && w + a > maxWidth + FIT_SLACK) {
                    // The later of the two break points wins. With advances of 1 and a width of 5,
                    // "aa bbbb" overflows at index 5 and breaks at the space into "aa" and "bbbb".
                    // At a width of 6, "x ab/cdef" breaks after the slash into "x ab/" and "cdef".
                    if (lastSpace > i && lastSpace + 1 >= afterSlash) {
                        lineEnd = lastSpace;
                        next = lastSpace + 1;
                    } else if (afterSlash > i) {
                        lineEnd = next = afterSlash;
                    } else {
                        lineEnd = j;
                        next = j;
                    }
                    break;
                }
                if (cp == U' ') lastSpace = j;
                if (cp == U'/') afterSlash = j + 1;
                w += a;
            }
            runs.push_back({i, lineEnd});
            i = next;
            // Only a wrapped line swallows the spaces that follow its break; spaces that open a
            // paragraph are kept as indentation.
            if (i < end && lineEnd != end)
                while (i < end && text[static_cast<std::size_t>(i)] == U' ') ++i;
        }
        start = p + 1;
    }

    // Vertical overflow.
    std::size_t kept = runs.size();
    // A line spacing of zero or less has no meaningful line count, so nothing is dropped then.
    // Otherwise a height of 100 with lines of 40 keeps 2, and a height below one line keeps none.
    if (settings.overflow != TextOverflow::Overflow && lineHeight > 0) {
        const auto fit = static_cast<std::size_t>(std::floor((maxHeight + FIT_SLACK) / lineHeight));
        if (fit < kept) {
            kept = fit;
            out.truncated = true;
        }
    }
    runs.resize(kept);

    // Horizontal overflow of the lines kept, and the ellipsis.
    std::vector<std::u32string> lineText;
    std::vector<std::vector<float>> lineAdvance;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        std::u32string t(text.substr(static_cast<std::size_t>(runs[k].begin),
                                     static_cast<std::size_t>(runs[k].end - runs[k].begin)));
        std::vector<float> a(advance.begin() + runs[k].begin, advance.begin() + runs[k].end);
        const bool last = k + 1 == runs.size();
        // Lets the last kept line end in an ellipsis even though it fits the width by itself.
        const bool ellipsis = settings.overflow == TextOverflow::Ellipsis && last && out.truncated;
        const auto total = [&] {
            float w = 0;
            for (float v : a) w += v;
            return w;
        };
        if (settings.overflow != TextOverflow::Overflow && (ellipsis || total() > maxWidth + FIT_SLACK)) {
            const bool addEllipsis = settings.overflow == TextOverflow::Ellipsis;
            const float tail = addEllipsis ? font.Advance(ELLIPSIS, size) : 0.0f;
            // Trailing spaces go as well, so the ellipsis sits against a word. Unwrapped "ab cdef"
            // with advances of 1 becomes "ab c…" at width 5, but "ab…" at width 4.
            while (!t.empty() && (total() + tail > maxWidth + FIT_SLACK || t.back() == U' ')) {
                t.pop_back();
                a.pop_back();
            }
            // In a rect narrower than the ellipsis the loop has emptied the line, and it stays
            // empty.
            if (addEllipsis && total() + tail <= maxWidth + FIT_SLACK) {
                t.push_back(ELLIPSIS);
                a.push_back(tail);
            }
            out.truncated = true;
        }
        lineText.push_back(std::move(t));
        lineAdvance.push_back(std::move(a));
    }

    // Place.
    const int hAlign = static_cast<int>(settings.alignment) % 3;  // left, centre, right
    const int vAlign = static_cast<int>(settings.alignment) / 3;  // top, middle, bottom
    const float total = lineHeight * static_cast<float>(lineText.size());
    // Heights count up from the rect's bottom. For a height of 100 and 40 of text, the block's top
    // is at 100, 70 or 40; middle text taller than the rect spills equally above and below.
    const float top = vAlign == 0 ? maxHeight : vAlign == 1 ? (maxHeight + total) * 0.5f : total;
    float widest = 0;
    for (std::size_t k = 0; k < lineText.size(); ++k) {
        const auto& t = lineText[k];
        const auto& a = lineAdvance[k];
        float w = 0;
        // Trailing spaces are still placed as glyphs but don't count in the width, so they don't
        // push centred or right-aligned text sideways.
        std::size_t visible = t.size();
        while (visible > 0 && t[visible - 1] == U' ') --visible;
        for (std::size_t i = 0; i < visible; ++i) w += a[i];
        widest = std::max(widest, w);
        TextLine line;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        line.glyphCount = static_cast<int>(t.size());
        line.width = w;
        line.baseline = top - ascent - lineHeight * static_cast<float>(k);
        float x = hAlign == 0 ? 0.0f : hAlign == 1 ? (maxWidth - w) * 0.5f : maxWidth - w;
        for (std::size_t i = 0; i < t.size(); ++i) {
            out.glyphs.push_back({t[i], {x, line.baseline}, a[i], static_cast<int>(k)});
            x += a[i];
        }
        out.lines.push_back(line);
    }
    out.size = {widest, total};
    return out;
}

}  // namespace wl
