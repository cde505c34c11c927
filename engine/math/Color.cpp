/*
 * Converts colours between bytes, hex text, floats and HSV, and blends them. The HSV pair treats
 * hue as a circle of six 60-degree sectors, and both directions wrap it with Repeat. Parsing
 * collects bytes first and then shares the scaling in FromBytes.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace wl {

namespace {
// Returns -1 for anything that is not a hex digit, which TryParseHtml takes as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool Color::TryParseHtml(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts opaque and keeps 255 when the text has only six digits.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Each step reads one digit pair after the '#': in "#FF8000" the pairs give 255, 128 and 0.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written only once every pair has parsed, so a bad digit late in the text cannot leave half a
    // colour.
    out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(const Color& c, float& hueDegrees, float& saturation, float& value) {
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    value = maxC;
    saturation = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; 0 is reported, and the divisions by delta below are avoided.
    if (delta <= 0.0f) {
        hueDegrees = 0.0f;
        return;
    }
    float h;
    // The largest channel picks the base, 0 for red, 2 for green, 4 for blue, and the other two
    // shift it by up to 1 either way.
    if (maxC == c.r) {
        h = (c.g - c.b) / delta;
    } else if (maxC == c.g) {
        h = 2.0f + (c.b - c.r) / delta;
    } else {
        h = 4.0f + (c.r - c.g) / delta;
    }
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5, so -30 degrees, which wraps
    // to 330.
    hueDegrees = Mathf::Repeat(h * 60.0f, 360.0f);
}

Color Color::HSVToRGB(float hueDegrees, float saturation, float value) {
    const float h = Mathf::Repeat(hueDegrees, 360.0f) / 60.0f;
    const float s = Mathf::Clamp01(saturation);
    const float v = value;
    // The cap keeps the sector valid should rounding bring h up to 6.
    const int sector = std::min(static_cast<int>(std::floor(h)), 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    // The rising channel, as q is the falling one and p the lowest. Hue 30 at full saturation and
    // value has f = 0.5, so t = 0.5 and the result is (1, 0.5, 0).
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

}  // namespace wl
