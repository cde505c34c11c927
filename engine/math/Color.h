#pragma once
// Linear RGBA colour with float channels, as tints, particles and the UI use it.
// A default colour is (0, 0, 0, 0), like any plain value.
#include <cstdint>
#include <string_view>

#include "engine/math/Vector.h"

namespace wl {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Channels 0..255 mapped onto 0..1.
    static Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // Reads "#RRGGBB" or "#RRGGBBAA" (hex digits of either case). On failure
    // returns false and leaves `out` untouched.
    static bool TryParseHtml(std::string_view text, Color& out);

    // t clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Hue in degrees [0, 360); saturation and value in [0, 1]. Alpha is not involved.
    static void RGBToHSV(const Color& c, float& hueDegrees, float& saturation, float& value);
    static Color HSVToRGB(float hueDegrees, float saturation, float value);

    // Perceived brightness (Rec. 601 weights).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    Vector4 ToVector4() const { return {r, g, b, a}; }

    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    friend Color operator*(float s, const Color& c) { return c * s; }
    bool operator==(const Color& o) const = default;
};

}  // namespace wl
