// What the log prints: every message one line of text a terminal only shows,
// whatever outside text (a file's name, a value typed on the command line) it carries.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

namespace wl {
namespace {

TEST(LogPrintable, ControlCodesAndBytesThatAreNoTextAreWrittenOutAndTextStaysReadable) {
    struct Case {
        std::string text;
        std::string printed;
    };
    const Case cases[] = {
        {"Sailor's boat: Möwe, 帆船, ✓ 🚤 ~/Wakeline (1)", "Sailor's boat: Möwe, 帆船, ✓ 🚤 ~/Wakeline (1)"},
        {"a.scores\n[error] forged", "a.scores\\n[error] forged"},
        {"x\r\ty", "x\\r\\ty"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},           // CSI as one character
        {"bad \xff\xc3 \xe2\x82", "bad \\xff\\xc3 \\xe2\\x82"},  // no UTF-8, or cut short
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Printable(c.text), c.printed) << c.text;
}

TEST(LogPrintable, ALongTextIsCutInItsMiddleOnACharacterAndSaysHowMuch) {
    for (const std::string& filler : {std::string("a"), std::string("é"), std::string("🚤"), std::string("\n")}) {
        std::string text = "--frames: expected N, got \"";
        while (text.size() < 100'000) text += filler;
        text += "\" (the end)";
        const std::string printed = Log::Printable(text);
        EXPECT_LE(printed.size(), Log::MAX_PRINTED_BYTES) << filler;
        EXPECT_EQ(printed.rfind("--frames: expected N, got \"", 0), 0u) << filler;
        EXPECT_TRUE(printed.ends_with("\" (the end)")) << filler;
        EXPECT_NE(printed.find("bytes left out"), std::string::npos) << filler;
        // Whole characters only: printed again, nothing changes.
        EXPECT_EQ(Log::Printable(printed), printed) << filler;
    }
    EXPECT_EQ(Log::Printable(std::string(Log::MAX_PRINTED_BYTES, 'a')), std::string(Log::MAX_PRINTED_BYTES, 'a'));
}

}  // namespace
}  // namespace wl
