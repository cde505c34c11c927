/*
 * Checks parsing colours from hex text, conversion to and from HSV, and channel arithmetic.
 * Parsing and conversion run over tables of cases, with the input attached to parse failures.
 * Conversions are compared with a tolerance, while most of the arithmetic uses values that floats
 * hold exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"

using namespace wl;

TEST(Color, ParsesHtmlHexAndRejectsMalformedText) {
    struct Good {
        const char* text;
        Color expected;
    };
    // Six digits give an opaque colour and eight add alpha, so 80 becomes 128; letter case does
    // not matter.
    const Good good[] = {{"#FF0000", Color::red()},
                         {"#00ff0080", Color::FromBytes(0, 255, 0, 128)},
                         {"#1a2B3c", Color::FromBytes(0x1a, 0x2b, 0x3c)},
                         {"#00000000", Color::clear()}};
    for (const Good& g : good) {
        Color c;
        ASSERT_TRUE(Color::TryParseHtml(g.text, c)) << g.text;
        EXPECT_EQ(c, g.expected) << g.text;
    }
    // Covers a missing or doubled hash, digit counts other than 6 or 8, and characters that are
    // not hex, including a space inside text of valid length.
    const char* bad[] = {"", "#", "FF0000", "#FF000", "#FF00000", "#FF0000FF0", "#GG0000", "#FF 000", "red", "##FF0000"};
    for (const char* text : bad) {
        // Starts from a known colour to show that a failed parse leaves the output untouched.
        Color c = Color::blue();
        EXPECT_FALSE(Color::TryParseHtml(text, c)) << text;
        EXPECT_EQ(c, Color::blue()) << text;
    }
}

TEST(Color, HsvRoundTripsAndKnownHues) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is in degrees, the rest in 0 to 1. For (0.2, 0.6, 0.4) the spread is 0.4, so saturation
    // is 0.4 / 0.6 and hue is 120 + 60 * 0.2 / 0.4 = 150. Gray has no hue and reports 0.
    const Case cases[] = {{Color::red(), 0, 1, 1},     {Color::green(), 120, 1, 1},
                          {Color::blue(), 240, 1, 1},  {Color::magenta(), 300, 1, 1},
                          {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f}, {Color::gray(), 0, 0, 0.5f},
                          {Color(0.2f, 0.6f, 0.4f), 150, 2.0f / 3.0f, 0.6f}};
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-3f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    }
    // A full turn wraps round to red.
    EXPECT_EQ(Color::HSVToRGB(360, 1, 1), Color::red());
}

TEST(Color, ArithmeticLerpAndGrayscale) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    // Sums are not clamped, and alpha takes part too, hence 2.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
    EXPECT_EQ(Color::white() - Color::red(), Color(0, 1, 1, 0));
    EXPECT_EQ(Color(0.5f, 1, 2, 1) * Color(2, 0.5f, 0.25f, 0.5f), Color(1, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(2.0f * Color(0.25f, 0.5f, 0, 0.5f), Color(0.5f, 1, 0, 1));
    // The factor 2 is limited to 1, so the result stops at white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    // Green alone shows its weight in the usual luma formula.
    EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-6f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.4f).ToVector4(), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
}
