/*
 * Feeds whole and damaged copies of the real interface font to Font and checks what it accepts,
 * what it logs and what it draws. FontBytes holds the file in memory and follows its big-endian
 * offsets to tables, glyphs and subtables, so a test can change one field and pass the bytes to
 * Font::FromBytes. The Fonts fixture gathers logged errors in errors_, where the tests look for
 * the reason of a refusal. The later tests load the font by path and follow its atlas as glyphs
 * are asked for, until it has no room left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

// The interface font's bytes, with big-endian field access for breaking one thing at a time.
struct FontBytes {
    std::vector<unsigned char> b;

    // An unreadable file leaves b empty instead of throwing, so the tests that patch many fields
    // assert the size first.
    FontBytes() {
        std::ifstream in(Font::DEFAULT_PATH, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Big-endian: bytes 0x01 0x02 read as 0x0102, or 258. The offset is not checked here, so it
    // must leave two bytes within b.
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]); }
    std::uint32_t U32(std::size_t at) const { return std::uint32_t(U16(at)) << 16 | U16(at + 2); }
    void Put16(std::size_t at, std::uint16_t v) {
        b[at] = static_cast<unsigned char>(v >> 8);
        b[at + 1] = static_cast<unsigned char>(v);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        Put16(at, static_cast<std::uint16_t>(v >> 16));
        Put16(at + 2, static_cast<std::uint16_t>(v));
    }
    // The table directory entry of a tag.
    std::size_t Record(const std::string& tag) const {
        // The directory starts at byte 12, after a header with the table count at byte 4, and each
        // record takes 16 bytes: record 2 begins at 44. The tag is its first four bytes.
        for (std::size_t i = 0, n = U16(4); i < n; ++i)
            if (std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(12 + 16 * i))) return 12 + 16 * i;
        // ADD_FAILURE marks the test failed but does not stop it, so callers carry on with offset
        // 0.
        ADD_FAILURE() << "the font has no " << tag;
        return 0;
    }
    // A record holds the table's offset from the start of the file at byte 8 and its length at
    // byte 12.
    std::size_t Table(const std::string& tag) const { return U32(Record(tag) + 8); }
    std::size_t Length(const std::string& tag) const { return U32(Record(tag) + 12); }
    std::size_t Glyphs() const { return U16(Table("maxp") + 4); }
    // Where a glyph's outline starts (the font uses long glyph locations).
    std::size_t Glyph(std::size_t g) const { return Table("glyf") + U32(Table("loca") + 4 * g); }
    // Each location entry is where a glyph starts, and the next entry is where it ends, so two
    // equal entries mean no outline. The table has one entry more than there are glyphs, which
    // lets this work for the last glyph too.
    bool Empty(std::size_t g) const { return U32(Table("loca") + 4 * g) == U32(Table("loca") + 4 * g + 4); }
    // Finds the first glyph with an outline that is compound or simple as asked; contours narrows
    // it to an exact contour count, and 0 accepts any count.
    std::size_t FirstGlyph(bool compound, int contours = 0) const {
        for (std::size_t g = 0; g < Glyphs(); ++g) {
            // An outline opens with a signed contour count, negative for a compound glyph: 0xFFFF
            // reads as -1. For an empty glyph these bytes are not its own, so n counts only
            // together with the Empty test below.
            const auto n = static_cast<std::int16_t>(U16(Glyph(g)));
            if (!Empty(g) && (n < 0) == compound && (contours == 0 || n == contours)) return g;
        }
        ADD_FAILURE() << "no such glyph";
        return 0;
    }
    // The first pair adjustment subtable that kerns by glyph classes.
    std::size_t FirstClassKerning() const {
        // Offsets nest: the lookup list is relative to GPOS, each lookup to the list, and each
        // subtable to its lookup. Adding one to the wrong base would land in unrelated data.
        const std::size_t gpos = Table("GPOS"), list = gpos + U16(gpos + 8);
        for (std::size_t i = 0; i < U16(list); ++i) {
            const std::size_t lookup = list + U16(list + 2 + 2 * i);
            // Lookup type 2 is pair adjustment, the kind that holds kerning.
            if (U16(lookup) != 2) continue;
            for (std::size_t k = 0; k < U16(lookup + 4); ++k) {
                const std::size_t sub = lookup + U16(lookup + 6 + 2 * k);
                // Format 2 pairs glyphs by class. Value formats 4 and 0 mean that each class pair
                // stores a single 16-bit advance change for the first glyph and nothing for the
                // second.
                if (U16(sub) == 2 && U16(sub + 4) == 4 && U16(sub + 6) == 0) return sub;
            }
        }
        ADD_FAILURE() << "no class kerning";
        return 0;
    }
    // The Unicode character map the font code reads: the last one listed.
    std::size_t CharacterMap() const {
        // Returns the file offset of the 8-byte directory record, not of the map itself; the map's
        // offset within cmap is at byte 4 of that record.
        const std::size_t cmap = Table("cmap");
        std::size_t chosen = 0;
        for (std::size_t i = 0, n = U16(cmap + 2); i < n; ++i) {
            const std::size_t r = cmap + 4 + 8 * i;
            // Platform 0 is Unicode; platform 3 counts with encoding 1 (16-bit) or 10 (full). A
            // later match overwrites an earlier one, so the last wins, and 0 comes back if none
            // matches.
            if (U16(r) == 0 || (U16(r) == 3 && (U16(r + 2) == 1 || U16(r + 2) == 10))) chosen = r;
        }
        return chosen;
    }
    // Makes the font read its 16-bit map (format 4) in place of its full one, and returns where it lies.
    std::size_t UseBmpMap() {
        const std::size_t cmap = Table("cmap");
        // Encoding 0 under platform 3 is not one that CharacterMap accepts, so the full map's
        // record is passed over and the choice falls to the last match that remains.
        for (std::size_t i = 0, n = U16(cmap + 2); i < n; ++i)
            if (U16(cmap + 4 + 8 * i) == 3 && U16(cmap + 6 + 8 * i) == 10) Put16(cmap + 6 + 8 * i, 0);
        const std::size_t m = cmap + U32(CharacterMap() + 4);
        // Callers patch fields at format 4 positions, which would mean something else in another
        // format.
        EXPECT_EQ(U16(m), 4);
        return m;
    }
};

// Collects the text of each error logged during a test, one per line, with the console silenced
// meanwhile.
class Fonts : public test::UiGame {
protected:
    Fonts() {
        Log::SetConsoleEnabled(false);  // hundreds of expected errors
        connection_ = Log::OnMessage.Connect([this](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Error) errors_ += m + "\n";
        });
    }
    // The console switch is shared by the whole program, so it is turned back on for the tests
    // that follow.
    ~Fonts() override { Log::SetConsoleEnabled(true); }
    // Grows through the whole test unless the test clears it.
    std::string errors_;
    // Declared after errors_, so it is destroyed before the string its handler appends to.
    ScopedConnection connection_;
};

// Losing part of any of these must make the load fail. The furthest end among them is the point
// past which a cut is harmless.
const char* const READ_TABLES[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp", "kern", "GPOS"};

}  // namespace

// Each case breaks one thing in a fresh copy and expects null, the file's name in the log and a
// fragment of the reason. The fragment matters: a refusal for some other cause would leave the
// intended check untested.
TEST_F(Fonts, DamagedCopiesOfTheInterfaceFontAreRefusedWithTheReason) {
    const FontBytes real;
    ASSERT_GT(real.b.size(), 100000u) << "fonts-dejavu-core provides " << Font::DEFAULT_PATH;
    ASSERT_EQ(real.U16(real.Table("head") + 50), 1) << "the cases below patch long glyph locations";
    struct Case {
        std::string name;
        std::function<void(FontBytes&)> damage;
        std::string reason;
    };
    // Some cases are chosen to get past an earlier check. Cutting at 12 + 16 * 3 = 60 bytes keeps
    // the header and three records while the count still claims more. Placing glyf 16 bytes before
    // the end gives a valid start but not enough room. Renaming hmtx to hmtX keeps the directory
    // whole but hides the table. Byte 40 of loca is entry 10, which then exceeds entry 11.
    std::vector<Case> cases = {
        {"empty", [](FontBytes& f) { f.b.clear(); }, "too short"},
        {"cut in the table directory", [](FontBytes& f) { f.b.resize(12 + 16 * 3); }, "table directory is cut short"},
        {"table count past the directory", [](FontBytes& f) { f.Put16(4, 0xFFFF); }, "table directory is cut short"},
        {"a table placed past the end",
         [](FontBytes& f) { f.Put32(f.Record("glyf") + 8, static_cast<std::uint32_t>(f.b.size() - 16)); },
         "'glyf' table lies past the end"},
        {"a table missing", [](FontBytes& f) { f.b[f.Record("hmtx") + 3] = 'X'; }, "no 'hmtx' table"},
        {"a collection", [](FontBytes& f) { f.Put32(0, 0x74746366); }, "collections"},
        {"CFF outlines", [](FontBytes& f) { f.Put32(0, 0x4F54544F); }, "CFF"},
        {"zero units per em", [](FontBytes& f) { f.Put16(f.Table("head") + 18, 0); }, "units per em"},
        {"unknown glyph location format", [](FontBytes& f) { f.Put16(f.Table("head") + 50, 7); },
         "glyph index format"},
        {"more glyphs than locations", [](FontBytes& f) { f.Put16(f.Table("maxp") + 4, 0xFFFF); }, "is cut short"},
        {"no glyph advances", [](FontBytes& f) { f.Put16(f.Table("hhea") + 34, 0); }, "advances"},
        {"glyph locations out of order", [](FontBytes& f) { f.Put32(f.Table("loca") + 40, 0x7FFFFFF0); },
         "out of order"},
        {"last glyph past its table",
         [](FontBytes& f) {
             // Entry number Glyphs() is the end of the last glyph. Raising it to 64 bytes past the
             // table keeps the entries in ascending order, so the table's length is what must
             // catch it.
             f.Put32(f.Table("loca") + 4 * f.Glyphs(), static_cast<std::uint32_t>(f.Length("glyf") + 64));
         },
         "'glyf' table is cut short"},
        {"a glyph's contours past its outline",
         [](FontBytes& f) { f.Put16(f.Glyph(f.FirstGlyph(false)), 0x7FFF); }, "is cut short"},
        {"a glyph's flags past its outline",
         [](FontBytes& f) {
             // The last contour's end point, hence the point count, as large as it goes.
             const std::size_t g = f.Glyph(f.FirstGlyph(false));
             // The outline header takes 10 bytes, then each contour has a two-byte end point. With
             // 2 contours the last one is at byte 12, and 0xFFFE there means 65535 points.
             f.Put16(g + 10 + 2 * (f.U16(g) - 1u), 0xFFFE);
         },
         "is cut short"},
        {"a glyph of one off-curve point",
         [](FontBytes& f) {
             // Asking for exactly one contour fixes the layout: its end point is at byte 10 and
             // the instruction length at byte 12.
             const std::size_t g = f.Glyph(f.FirstGlyph(false, 1));
             f.Put16(g + 10, 0);  // its only contour ends at point 0
             // The flags follow the instructions: with 20 bytes of them, the first flag is at 14 +
             // 20 = 34.
             const std::size_t flags = g + 14 + f.U16(g + 12);
             f.b[flags] = static_cast<unsigned char>(f.b[flags] & ~0x09);  // off the curve, not repeated
         },
         "lone off-curve point"},
        {"a glyph with an inverted box", [](FontBytes& f) { f.Put16(f.Glyph(f.FirstGlyph(false)) + 6, 0x8000); },
         "inverted box"},
        {"a glyph made of itself",
         [](FontBytes& f) {
             // In a compound glyph the first part's flags are at byte 10 and its glyph number at
             // byte 12, so writing the glyph's own number there makes a loop.
             const std::size_t g = f.FirstGlyph(true);
             f.Put16(f.Glyph(g) + 12, static_cast<std::uint16_t>(g));
         },
         "built of itself"},
        {"a part placed past 16-bit reach",
         [](FontBytes& f) {
             for (std::size_t g = 0; g < f.Glyphs(); ++g) {
                 const std::size_t at = f.Glyph(g);
                 // A compound glyph whose first part is placed with 16-bit offsets.
                 if (!f.Empty(g) && static_cast<std::int16_t>(f.U16(at)) < 0 && (f.U16(at + 10) & 1)) {
                     // 32767 is the largest signed 16-bit offset, so a part reaching at all to the
                     // right of its own origin ends beyond what 16 bits hold.
                     f.Put16(at + 14, 0x7FFF);
                     return;
                 }
             }
             ADD_FAILURE() << "no such glyph";
         },
         "out of 16-bit reach"},
        {"character map placed past its table", [](FontBytes& f) { f.Put32(f.CharacterMap() + 4, 0xFFFFFF00u); },
         "character map is cut short"},
        {"character map segments past its table",
         [](FontBytes& f) {
             // A count of 0x7FFF segments with search fields that agree with it.
             const std::size_t m = f.UseBmpMap();
             // This field holds twice the segment count, 2 * 0x7FFF = 0xFFFE. The largest power of
             // two within 0x7FFF is 2^14, so the search range is 2 * 2^14 = 0x8000, the selector
             // 14 and the shift the difference, 0x7FFE. Were they inconsistent, the search field
             // check could refuse the map before its length is tested.
             f.Put16(m + 6, 0xFFFE);
             f.Put16(m + 8, 0x8000);
             f.Put16(m + 10, 14);
             f.Put16(m + 12, 0xFFFE - 0x8000);
         },
         "character map is cut short"},
        {"character map search fields wrong",
         [](FontBytes& f) { f.Put16(f.UseBmpMap() + 8, 0xFFFE); },
         "search fields"},
        {"character map search shift wrong", [](FontBytes& f) { f.Put16(f.UseBmpMap() + 12, 0); }, "search fields"},
        {"character map glyph array past its table",
         [](FontBytes& f) {
             const std::size_t m = f.UseBmpMap();
             // Three arrays of two bytes per segment and a two-byte pad lie between the 14-byte
             // header and the range offsets, so with 10 segments the first range offset is at 16 +
             // 60 = 76. A huge value there points its glyph lookups far outside the table.
             f.Put16(m + 16 + 6 * (f.U16(m + 6) / 2u), 0xFFFE);
         },
         "character map is cut short"},
        {"character map groups past its table",
         [](FontBytes& f) { f.Put32(f.Table("cmap") + f.U32(f.CharacterMap() + 4) + 12, 0x10000000); },
         "character map is cut short"},
        {"character map of an unread format",
         [](FontBytes& f) { f.Put16(f.Table("cmap") + f.U32(f.CharacterMap() + 4), 2); }, "format 2"},
        {"kerning lookups past their table",
         [](FontBytes& f) { f.Put16(f.Table("GPOS") + f.U16(f.Table("GPOS") + 8), 0xFFFF); },
         "'GPOS' table is cut short"},
        {"kerning classes past their table", [](FontBytes& f) { f.Put16(f.FirstClassKerning() + 12, 0xFFFF); },
         "'GPOS' table is cut short"},
        {"kerning class table past its table",
         [](FontBytes& f) {
             const std::size_t sub = f.FirstClassKerning();
             // Byte 10 of the subtable leads to the classes of the second glyph in a pair,
             // relative to the subtable.
             const std::size_t classes = sub + f.U16(sub + 10);
             // The count sits in a different place in each class format: at byte 4 after a start
             // glyph in format 1, at byte 2 in format 2.
             f.Put16(classes + (f.U16(classes) == 1 ? 4 : 2), 0xFFFF);
         },
         "kerning class table is cut short"},
        {"kerning pairs past their table", [](FontBytes& f) { f.Put16(f.Table("kern") + 10, 0xFFFF); },
         "'kern' table is cut short"},
    };
    // Cut in the middle of each table the font code reads.
    for (const char* tag : READ_TABLES) {
        // A table at 1000 with length 400 is cut at 1200: its start is still in the file, its end
        // is not. The lambda keeps cut by value because it runs after this loop has ended.
        const std::size_t cut = real.Table(tag) + real.Length(tag) / 2;
        cases.push_back({std::string("cut inside ") + tag, [cut](FontBytes& f) { f.b.resize(cut); },
                         std::string("'") + tag + "' table lies past the end"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied anew for each case, so damage does not add up.
        FontBytes f = real;
        c.damage(f);
        // Without this, a reason logged by an earlier case could satisfy a later one.
        errors_.clear();
        EXPECT_EQ(Font::FromBytes(f.b, "broken.ttf"), nullptr);
        EXPECT_NE(errors_.find("broken.ttf"), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(c.reason), std::string::npos) << errors_;
    }
    // Shows that the refusals above come from the damage and not from the font itself.
    EXPECT_NE(Font::FromBytes(real.b, "whole.ttf"), nullptr) << errors_;
}

// Cuts the file at many lengths, from nothing upward. A cut inside the tables the font needs must
// be refused; beyond them the font must load and still measure.
TEST_F(Fonts, EveryCutThroughTheTablesReadIsRefusedAndTheRestStillMeasures) {
    const FontBytes real;
    ASSERT_GT(real.b.size(), 100000u);
    std::size_t tablesEnd = 0;
    for (const char* tag : READ_TABLES) tablesEnd = std::max(tablesEnd, real.Table(tag) + real.Length(tag));
    // The step is one more than a multiple of four, so successive cuts fall at each alignment in
    // turn, within two-byte and four-byte fields as well as between them.
    for (std::size_t cut = 0; cut < real.b.size(); cut += 997) {
        SCOPED_TRACE(cut);
        const std::vector<unsigned char> bytes(real.b.begin(), real.b.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto font = Font::FromBytes(bytes, "cut.ttf");
        // A cut exactly at tablesEnd still keeps the last needed byte, hence the strict
        // comparison.
        if (cut < tablesEnd) {
            EXPECT_EQ(font, nullptr);
            continue;
        }
        // Only tables the font code never reads are gone.
        ASSERT_NE(font, nullptr) << errors_;
        EXPECT_GT(font->Advance(U'W', 40), font->Advance(U'i', 40));
        EXPECT_TRUE(font->HasGlyph(U'é'));
        EXPECT_FALSE(font->HasGlyph(U'\U0010FFFF'));
        // Kerning pulls A and V together, so the value is negative; it shows that the kerning data
        // survived, not just the advances.
        EXPECT_LT(font->Kerning(U'A', U'V', 40), 0.0f);
    }
}

TEST_F(Fonts, ADamagedInterfaceFontLeavesTheStandInAndTextStillLaysOut) {
    FontBytes f;
    // The directory still states the full length of glyf, though only its first 1000 bytes are
    // left.
    f.b.resize(f.Table("glyf") + 1000);
    const auto path = dataDir() / "DejaVuSans.ttf";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the font is read from it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.b.data()), static_cast<std::streamsize>(f.b.size()));
    Log::ResetCounts();
    // Set before the text exists, so that the font it gets comes from the damaged file.
    Font::SetDefaultPath(path.string());
    Text& t = RectTransform::Create("text", &MakeCanvas().rectTransform()).sceneObject().AddComponent<Text>();
    t.SetText("still measured");
    EXPECT_FALSE(t.font().valid());
    EXPECT_GT(t.layout().size.x, 0);
    // One error gives the reason for the refusal, the other says that the interface font is
    // missing or damaged.
    EXPECT_EQ(Log::Count(LogType::Error), 2) << errors_;
    EXPECT_NE(errors_.find("'glyf' table lies past the end"), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("missing or damaged"), std::string::npos) << errors_;
}

TEST_F(Fonts, TheInterfaceFontsAtlasHoldsEveryLatinLetter) {
    const auto font = Font::Load(Font::DEFAULT_PATH);
    ASSERT_NE(font, nullptr) << errors_;
    // Covers plain letters, accented ones and the ellipsis, which text cut to its rect ends with.
    for (char32_t cp : {U'A', U'W', U'g', U'@', U'é', U'Å', U'ÿ', U'\u2026'}) {
        const GlyphInfo* glyph = font->Glyph(cp);
        ASSERT_NE(glyph, nullptr) << static_cast<int>(cp);
        EXPECT_GT(glyph->size.x, 0) << static_cast<int>(cp);
    }
    EXPECT_EQ(errors_, "");
}

// A name in another script: letters the atlas was not built with are drawn
// into it when first asked for; those the font lacks show as its box.
TEST_F(Fonts, OtherLettersJoinTheAtlasWhenFirstDrawnAndMissingOnesShowTheBox) {
    const auto font = Font::Load(Font::DEFAULT_PATH);
    ASSERT_NE(font, nullptr) << errors_;
    const Texture* atlas = font->atlasTexture();
    ASSERT_NE(atlas, nullptr);
    // Copied rather than kept as a pointer, so the comparison below does not depend on where
    // glyphs are stored as more are added.
    const GlyphInfo latin = *font->Glyph(U'A');
    for (char32_t cp : {U'Ł', U'ź', U'Ω', U'Д', U'א', U'Ա'}) {
        SCOPED_TRACE(static_cast<int>(cp));
        ASSERT_TRUE(font->HasGlyph(cp));
        // Read before the glyph is asked for, since that request is what should change the
        // texture.
        const int before = atlas->version();
        const GlyphInfo* glyph = font->Glyph(cp);
        ASSERT_NE(glyph, nullptr);
        ASSERT_GT(glyph->size.x, 0);
        EXPECT_GT(atlas->version(), before) << "the new glyph is uploaded";
        EXPECT_NE(glyph->uvMin, latin.uvMin);
        // Its signed distances are in the atlas where its quad reads them.
        const int x0 = static_cast<int>(glyph->uvMin.x * Font::ATLAS_SIZE);
        const int y0 = static_cast<int>(glyph->uvMin.y * Font::ATLAS_SIZE);
        int inside = 0;
        for (int y = y0; y < y0 + static_cast<int>(glyph->size.y); ++y)
            for (int x = x0; x < x0 + static_cast<int>(glyph->size.x); ++x) inside += atlas->GetPixel(x, y).a > 0.5f;
        // An alpha above one half counts as inside the letter, so an area left blank would give 0
        // here.
        EXPECT_GT(inside, 20);
        const int after = atlas->version();
        EXPECT_EQ(font->Glyph(cp)->uvMin, glyph->uvMin);
        EXPECT_EQ(atlas->version(), after) << "drawn once";
    }
    ASSERT_FALSE(font->HasGlyph(U'王'));
    const GlyphInfo* box = font->Glyph(U'王');
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->size.x, 0) << "the box shows";
    EXPECT_EQ(font->Glyph(U'\U0002A6D6')->uvMin, box->uvMin) << "every missing letter shares it";
    EXPECT_EQ(errors_, "");
}

// A text of letters without end fills the atlas; past that they show as
// the box, with one error, and nothing drawn before is touched.
TEST_F(Fonts, AFullAtlasShowsTheBoxForWhatNoLongerFits) {
    const auto font = Font::Load(Font::DEFAULT_PATH);
    ASSERT_NE(font, nullptr) << errors_;
    const GlyphInfo a = *font->Glyph(U'A');
    // The box is taken while there is still room; its place in the atlas then marks the letters
    // that were turned away.
    const GlyphInfo box = *font->Glyph(U'王');
    Log::ResetCounts();
    int drawn = 0;
    // Walks 7936 code points and skips those the font lacks, since these would show the box even
    // with room to spare.
    for (char32_t cp = 0x100; cp < 0x2000; ++cp) {
        if (!font->HasGlyph(cp)) continue;
        const GlyphInfo* g = font->Glyph(cp);
        ASSERT_NE(g, nullptr);
        if (g->uvMin != box.uvMin) ++drawn;
    }
    EXPECT_GT(drawn, 100);
    // U+1EF9 comes near the end of the range just walked, so by then the atlas must be full.
    EXPECT_EQ(font->Glyph(0x1EF9)->uvMin, box.uvMin) << "a late letter finds no room";
    EXPECT_EQ(font->Glyph(U'A')->uvMin, a.uvMin);
    EXPECT_NE(errors_.find("is full"), std::string::npos) << errors_;
    // A single error stands for all the letters refused, rather than one for each.
    EXPECT_EQ(Log::Count(LogType::Error), 1);
}

TEST_F(Fonts, AnAtlasPreparedAheadIsTheOneBuiltOnFirstUseAndMetricsAnswerMeanwhile) {
    // Two separate loads of one file: the first has its atlas prepared ahead, the second builds it
    // when a glyph is first asked for.
    const auto ahead = Font::Load(Font::DEFAULT_PATH);
    const auto onUse = Font::Load(Font::DEFAULT_PATH);
    ASSERT_NE(ahead, nullptr) << errors_;
    ahead->PrepareAtlas();
    ahead->PrepareAtlas();  // once is enough
    // Asked right after PrepareAtlas, so advances must be right whether or not the atlas is
    // finished.
    EXPECT_FLOAT_EQ(ahead->Advance(U'W', 20), onUse->Advance(U'W', 20));
    for (char32_t cp : {U'A', U'g', U'é', U'\u2026'}) {
        const GlyphInfo* a = ahead->Glyph(cp);
        const GlyphInfo* b = onUse->Glyph(cp);
        ASSERT_NE(a, nullptr) << static_cast<int>(cp);
        ASSERT_NE(b, nullptr) << static_cast<int>(cp);
        EXPECT_EQ(a->uvMin, b->uvMin) << static_cast<int>(cp);
        EXPECT_EQ(a->size, b->size) << static_cast<int>(cp);
    }
    ASSERT_NE(ahead->atlasTexture(), nullptr);
    // Equal positions could still hide different drawings, so the pixels are compared as well.
    EXPECT_TRUE(ahead->atlasTexture()->pixels() == onUse->atlasTexture()->pixels());
    // Dropped while it is still being prepared, it waits for its builder.
    Font::Load(Font::DEFAULT_PATH)->PrepareAtlas();
    // A Font made without a file has nothing to build, so preparing it must do nothing and a glyph
    // request gives null instead of a box.
    Font standIn;
    standIn.PrepareAtlas();
    EXPECT_EQ(standIn.Glyph(U'A'), nullptr);
    EXPECT_EQ(errors_, "");
}

TEST_F(Fonts, APipeOrAFolderInPlaceOfTheFontIsNotOpened) {
    const auto pipe = dataDir() / "pipe.ttf";
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does, so a loader that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(Font::Load(pipe.string()), nullptr) << "returns at once rather than waiting for a writer";
    EXPECT_EQ(Font::Load(dataDir().string()), nullptr);
    EXPECT_NE(errors_.find("pipe.ttf"), std::string::npos) << errors_;
}
