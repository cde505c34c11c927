/*
 * Checks how Text breaks, aligns, shortens and draws its string, and how TextLayout turns UTF-8
 * into code points and back. The Texts fixture puts each text on a shared canvas; a test changes a
 * setting, then reads layout() again, whose lines point into one list of placed glyphs. Expected
 * widths and heights are mostly taken from the font's own metrics rather than written as fixed
 * numbers. The two decoding tests need neither a canvas nor a font.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/BasicText.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

class Texts : public test::UiGame {
protected:
    Texts() : canvas(MakeCanvas()) {}

    // Adds a new element on each call, so several texts can live in one test. The size is the rect
    // that lines wrap in, and the default font size of 40 is what the alignment test assumes when
    // it asks for line metrics.
    Text& MakeText(const std::string& s, Vector2 size, float fontSize = 40) {
        Text& t = Element("text", canvas.rectTransform(), {0, 0}, size).sceneObject().AddComponent<Text>();
        t.SetFontSize(fontSize);
        t.SetText(s);
        return t;
    }

    // Every glyph's advance box inside the rect's width.
    static void ExpectInsideWidth(const TextLayout& l, float width) {
        for (const PlacedGlyph& g : l.glyphs) {
            // A space draws nothing, so one that reaches past the edge is not an overflow.
            if (g.codepoint == U' ') continue;
            EXPECT_GE(g.pen.x, -1e-3f);
            EXPECT_LE(g.pen.x + g.advance, width + 0.02f);
        }
    }

    // Bound in the constructor, so the canvas exists before a test makes its first text.
    Canvas& canvas;
};

}  // namespace

TEST_F(Texts, TheInterfaceFontIsMeasuredFromTheRealFile) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.valid()) << "fonts-dejavu-core provides " << Font::DEFAULT_PATH;
    // Proportional: a capital W is wider than an i, and metrics scale with the size.
    EXPECT_GT(font.Advance(U'W', 40), 2 * font.Advance(U'i', 40));
    // Metrics grow in proportion to the size, so doubling 40 to 80 must double the advance.
    EXPECT_NEAR(font.Advance(U'W', 80), 2 * font.Advance(U'W', 40), 1e-3f);
    // The descent lies below the baseline and is negative, so subtracting it adds its depth: an
    // ascent of 37 and a descent of -9 need a line of at least 46.
    EXPECT_GT(font.LineHeight(40), font.Ascent(40) - font.Descent(40) - 1e-3f);
    EXPECT_TRUE(font.HasGlyph(U'é'));
}

TEST_F(Texts, LongTextsWrapInsideTheirRectAtSpaces) {
    Text& t = MakeText("Enable zen mode to remove the user interface and slow down the game.", {400, 600});
    const TextLayout& l = t.layout();
    EXPECT_GT(l.lines.size(), 2u);
    ExpectInsideWidth(l, 400);
    EXPECT_LE(l.size.x, 400.02f);
    // Lines break between words: no line starts with a space, and each line is a whole set of words.
    for (const TextLine& line : l.lines) {
        // An empty line would have no first glyph to look at, so this has to hold before the index
        // is used.
        ASSERT_GT(line.glyphCount, 0);
        EXPECT_NE(l.glyphs[static_cast<std::size_t>(line.firstGlyph)].codepoint, U' ');
    }
    // A word longer than the rect is broken inside it rather than overflowing.
    Text& word = MakeText("Supercalifragilisticexpialidocious", {200, 600});
    EXPECT_GT(word.layout().lines.size(), 1u);
    ExpectInsideWidth(word.layout(), 200);
}

// A file path too long for the line breaks after one of its slashes, so every
// folder's name stays whole (and each line but the last ends with the slash).
TEST_F(Texts, APathTooLongForTheLineBreaksAfterASlashNotInsideAName) {
    const std::string path = "/home/sailor/.local/share/wakeline/economy-data";
    // The first entry spells out the pair type so that the braced entries after it convert to it.
    // The path is tried alone at two widths, then inside a sentence, where ordinary spaces offer
    // breaks too.
    for (const auto& [text, width] : {std::pair<std::string, float>{path, 420}, {path, 300},
                                      {"The progress could not be written to " + path + " (No space left)", 520}}) {
        SCOPED_TRACE(text + " in " + std::to_string(width));
        const TextLayout& l = MakeText(text, {width, 900}).layout();
        ASSERT_GT(l.lines.size(), 1u);
        ExpectInsideWidth(l, width);
        std::string joined;
        for (const TextLine& line : l.lines) {
            std::string s;
            // Rebuilds the line from its range in the shared glyph list. The narrowing to char
            // loses nothing because these texts are plain ASCII.
            for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
                s += static_cast<char>(l.glyphs[static_cast<std::size_t>(g)].codepoint);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            // The last line ends where the text does, so only the earlier ones have to end at a
            // break.
            if (&line != &l.lines.back()) {
                ASSERT_FALSE(s.empty());
                // A break is right after a slash or where the text goes on with a space: a line
                // ending in could passes because the text contains that line followed by a space.
                EXPECT_TRUE(s.back() == '/' || text.find(s + " ") != std::string::npos) << "a line ends inside a name: " << s;
            }
            joined += s;
        }
        std::string squeezed = text;
        // Spaces at a break may be dropped from the lines, so they are removed from both sides.
        // What remains must match letter for letter, which catches lost and doubled glyphs.
        std::erase(squeezed, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, squeezed) << "nothing lost";
    }
}

TEST_F(Texts, AlignmentPlacesLinesInTheRect) {
    struct Case {
        TextAlignment alignment;
        float left;  // where "Hi" starts, as a fraction of the free width
        float top;   // where the line's top sits, as a fraction of the free height from the top
    };
    // The fractions apply to the room left over: a 60 wide line in the 400 wide rect has 340 free,
    // so a centred one starts at 170.
    const Case cases[] = {{TextAlignment::TopLeft, 0, 0},     {TextAlignment::Center, 0.5f, 0.5f},
                          {TextAlignment::BottomRight, 1, 1}, {TextAlignment::Top, 0.5f, 0},
                          {TextAlignment::Left, 0, 0.5f}};
    Text& t = MakeText("Hi", {400, 300});
    const Font& f = t.font();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        t.SetAlignment(c.alignment);
        const TextLayout& l = t.layout();
        ASSERT_EQ(l.lines.size(), 1u);
        const float width = l.lines[0].width, height = f.LineHeight(40);
        EXPECT_NEAR(l.glyphs[0].pen.x, (400 - width) * c.left, 1e-2f);
        // Heights grow upward from the rect's bottom, so the line's top is its baseline plus the
        // ascent, and 300 minus that is the gap above it.
        const float lineTop = l.lines[0].baseline + f.Ascent(40);
        EXPECT_NEAR(300 - lineTop, (300 - height) * c.top, 1e-2f);
    }
}

TEST_F(Texts, OverflowingLinesAreCutOrEndedWithAnEllipsis) {
    const std::string body = "one two three four five six seven eight nine ten eleven twelve";
    Text& t = MakeText(body, {300, 100});  // room for two lines
    EXPECT_GT(t.layout().lines.size(), 2u) << "overflow shows everything";
    t.SetOverflow(TextOverflow::Truncate);
    EXPECT_EQ(t.layout().lines.size(), 2u);
    EXPECT_TRUE(t.layout().truncated);
    t.SetOverflow(TextOverflow::Ellipsis);
    // Read again after the change of overflow, since the earlier layout describes the truncated
    // text.
    const TextLayout& l = t.layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.glyphs.back().codepoint, U'\u2026');
    // The ellipsis takes part in the width limit, so letters have to give way to it rather than
    // have it stick out.
    ExpectInsideWidth(l, 300);
}

TEST_F(Texts, EmptyTextsZeroRectsAndBadValuesStaySafe) {
    Text& empty = MakeText("", {0, 0});
    EXPECT_TRUE(empty.layout().glyphs.empty());
    EXPECT_FLOAT_EQ(empty.preferredWidth(), 0);
    Text& squeezed = MakeText("abc def", {0, 0});
    // No room puts every letter on a line of its own (the space goes at the break), without looping.
    EXPECT_EQ(squeezed.layout().glyphs.size(), 6u);
    EXPECT_EQ(squeezed.layout().lines.size(), 6u);
    squeezed.SetFontSize(std::nanf(""));
    squeezed.SetFontSize(-3);
    // Neither NaN nor -3 replaces the 40 that MakeText set.
    EXPECT_FLOAT_EQ(squeezed.fontSize(), 40);
    squeezed.SetFaceDilation(std::nanf(""));
    squeezed.SetFaceDilation(4);
    // A finite value out of range is treated differently from a bad font size: 4 is brought down
    // to the limit of 1.
    EXPECT_FLOAT_EQ(squeezed.faceDilation(), 1);
    // The two newlines in a row leave an empty line between the first line and the x, which makes
    // three.
    Text& broken = MakeText(std::string("ok \xff\xfe end\n\nx"), {500, 500});
    EXPECT_EQ(broken.layout().lines.size(), 3u) << "invalid bytes show as replacement marks; blank lines count";
    for (const PlacedGlyph& g : broken.layout().glyphs) EXPECT_TRUE(std::isfinite(g.pen.x) && std::isfinite(g.pen.y));
}

TEST_F(Texts, AMissingFontIsOneClearErrorAndTextStillLaysOut) {
    Log::ResetCounts();
    // Has to come before the first text, so that the text's font is looked up at this path.
    Font::SetDefaultPath("/nonexistent/NoSuchFont.ttf");
    Text& t = MakeText("still measured", {1000, 100});
    EXPECT_FALSE(t.font().valid());
    EXPECT_GT(t.layout().size.x, 0);
    MakeText("again", {100, 100}).layout();
    // The second text must add nothing: the failure is reported when the font is first needed, not
    // for each text using it.
    EXPECT_EQ(Log::Count(LogType::Error), 2) << "file not found, then what it means for the game";
}

TEST_F(Texts, TheBasicKindIsToldApart) {
    Text& sdf = MakeText("a", {100, 100});
    // Held as a Text, so isBasic has to tell the kinds apart through the common type.
    Text& basic = Element("basic", canvas.rectTransform()).sceneObject().AddComponent<BasicText>();
    EXPECT_FALSE(sdf.isBasic());
    EXPECT_TRUE(basic.isBasic());
    EXPECT_EQ(basic.sceneObject().GetComponent<BasicText>(), &basic);
    // A plain Text must not be found when its object is asked for the derived kind.
    EXPECT_EQ(sdf.sceneObject().GetComponent<BasicText>(), nullptr);
}

// A shadow is the same glyphs drawn first, offset, bolder, in its own colour
// times the text's alpha; without one the glyphs are drawn once.
TEST_F(Texts, AShadowDrawsTheGlyphsUnderTheTextAndFadesWithIt) {
    Text& t = MakeText("+12", {200, 80});
    // Each call fills a new list, so the quad counts of different draws do not add up. The alpha
    // is passed in as part of the colour that Populate applies to the text.
    const auto draw = [&t](float alpha) {
        UiDrawList list;
        t.Populate(list, {1, 1, 1, alpha});
        return list;
    };
    const UiDrawList plain = draw(1);
    ASSERT_EQ(plain.quads.size(), 3u);

    t.SetShadow({0.1f, 0.1f, 0.2f, 0.8f}, {3, -4});
    const UiDrawList shadowed = draw(0.5f);
    ASSERT_EQ(shadowed.quads.size(), 6u);
    // Dilation belongs to a batch, not to a quad, so the bolder shadow cannot share one with the
    // face.
    ASSERT_EQ(shadowed.batches.size(), 2u);
    EXPECT_GT(shadowed.batches[0].faceDilation, shadowed.batches[1].faceDilation) << "the shadow is bolder";
    for (std::size_t i = 0; i < 3; ++i) {
        const UiVertex& under = shadowed.quads[i].v[0];
        // The three shadow quads come first and the faces follow in the same order, so glyph i
        // pairs with quad i + 3.
        const UiVertex& face = shadowed.quads[i + 3].v[0];
        EXPECT_NEAR(under.position.x - face.position.x, 3, 1e-3f);
        EXPECT_NEAR(under.position.y - face.position.y, -4, 1e-3f);
        EXPECT_FLOAT_EQ(under.color.r, 0.1f);
        // 0.8 times 0.5.
        EXPECT_FLOAT_EQ(under.color.a, 0.4f) << "its alpha times the text's";
        EXPECT_FLOAT_EQ(face.color.a, 0.5f);
    }
    // At alpha 0 the shadow's quads are left out altogether, while the three face quads are still
    // written.
    EXPECT_EQ(draw(0).quads.size(), 3u) << "a faded text leaves no shadow";
}

TEST(TextDecoding, EncodingAScalarValueGivesTheBytesThatDecodeToIt) {
    // The values sit on both sides of each change of length, 0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000, and around the surrogate gap from 0xD800 to 0xDFFF.
    for (const char32_t c : {U'\0', U'A', U'\x7F', U'\u0080', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFF',
                             U'\U00010000', U'\U0001F6A4', U'\U0010FFFF'}) {
        SCOPED_TRACE(static_cast<unsigned long>(c));
        const std::string bytes = TextLayout::Encode(c);
        EXPECT_EQ(bytes.size(), c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u);
        // Built with a count because a string made from a literal would end at U+0000 and come out
        // empty.
        EXPECT_EQ(TextLayout::Decode(bytes), std::u32string(1, c));
    }
    // Surrogates and values above 0x10FFFF are not scalar values, so they encode to no bytes at
    // all.
    for (const char32_t c : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)})
        EXPECT_EQ(TextLayout::Encode(c), "") << "no text holds " << static_cast<unsigned long>(c);
}

TEST(TextDecoding, WellFormedUtf8IsReadAndEveryOtherByteBecomesAReplacementMark) {
    constexpr char32_t R = U'\uFFFD';
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // E2 80 A6 carries the bits 2, 0 and 0x26, which join to 0x2026. C0 AF would join to 0x2F, a
    // slash that fits in one byte, so both bytes are refused. ED A0 80 would give the surrogate
    // 0xD800, and F4 90 80 80 would give 0x110000, one past the end. A refused sequence yields a
    // mark for each of its bytes, not one for the whole, and reading resumes at the next byte, so
    // the y after a cut sequence survives.
    const Case cases[] = {
        {"ascii", "ok!", U"ok!"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x80\xA6", U"\u2026"},
        {"four bytes", "\xF0\x9F\x9A\xA4", U"\U0001F6A4"},
        {"smallest of each length", std::string("\x00", 1) + "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
         std::u32string(1, U'\0') + U"\u0080\u0800\U00010000"},
        {"largest of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", U"\x7F\u07FF\uFFFF\U0010FFFF"},
        {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"bytes never used", "\xFE\xFF", {R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong two-byte lead C1", "\xC1\xBF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead F5", "\xF5\x80\x80\x80", {R, R, R, R}},
        {"cut at the end", "x\xE2\x80", {U'x', R, R}},
        {"cut by a letter", "\xE2\x80y", {R, R, U'y'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLayout::Decode(c.bytes), c.expected);
    }
}
