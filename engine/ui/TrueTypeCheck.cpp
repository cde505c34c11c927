/*
 * Walks a font's bytes and checks the offsets, counts and sizes that stb_truetype would follow,
 * reporting the first problem as text. Directory locates the tables, Metrics reads the counts that
 * size the others, and Glyphs, CharacterMap and Kerning check their tables against those spans.
 * Components runs last, since it adds up the point counts, parts and reaches that Glyphs stored
 * for each glyph. Every step returns false on failure, which ends the run with the message kept in
 * error_.
 */
#include "engine/ui/TrueTypeCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace wl {

namespace {

// A stretch of the file, [begin, end).
struct Span {
    // Offsets from the start of the file; begin must not exceed end, or size() wraps around.
    std::size_t begin = 0, end = 0;
    std::size_t size() const { return end - begin; }
    // Compares n with what is left after `at` instead of adding the two, so huge values can't
    // wrap. With size 10 and at 8, n = 2 fits and n = 3 does not; n = 0 fits even at the very end.
    bool Holds(std::uint64_t at, std::uint64_t n) const { return at <= size() && n <= size() - at; }
};

// Meant for one run: error_ and the table spans are filled in as it goes and are not reset. The
// bytes are only borrowed and must outlive the checker.
class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    std::string Run() {
        // The order matters, as each step indexes with values the earlier ones have checked. The
        // result of Components is not needed, because a failure is already in error_.
        if (Directory() && Metrics() && Glyphs() && CharacterMap() && Kerning()) Components();
        return error_;
    }

private:
    // Packs four characters in file order, first one highest, to match what U32 reads: "cmap"
    // becomes 0x636D6170. The text must have at least four characters.
    static constexpr std::uint32_t Tag(std::string_view t) {
        return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
               std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
    }

    // These readers take offsets into the whole file, most significant byte first, and check
    // nothing. Call Need for the bytes before reading them.
    std::uint8_t U8(std::size_t at) const { return b_[at]; }
    std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(b_[at] << 8 | b_[at + 1]); }
    std::int16_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return std::uint32_t(U16(at)) << 16 | U16(at + 2); }

    // Keeps only the first message, and returns false so that a check can end with `return
    // Fail(...)`.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    // n bytes at `at` in s, or the failure "<what> is cut short".
    bool Need(const Span& s, std::uint64_t at, std::uint64_t n, const std::string& what) {
        return s.Holds(at, n) || Fail(what + " is cut short");
    }
    static std::string GlyphName(std::size_t g) { return "glyph " + std::to_string(g); }

    // The table directory, and where each table stb_truetype reads lies (the
    // first entry of a tag wins, as there).
    bool Directory() {
        const Span file{0, b_.size()};
        if (b_.size() < 12) return Fail("too short to be a font");
        const std::uint32_t version = U32(0);
        if (version == Tag("ttcf")) return Fail("font collections are not read");
        if (version == Tag("OTTO")) return Fail("fonts with CFF outlines are not read, only TrueType outlines");
        if (version != 0x00010000u && version != Tag("true")) return Fail("not a TrueType font");
        const std::uint16_t count = U16(4);
        if (!Need(file, 12, 16ull * count, "the table directory")) return false;
        for (std::size_t i = 0; i < count; ++i) {
            // Records are 16 bytes after a 12-byte header: tag at 0, offset at 8, length at 12.
            // Record 2 thus starts at byte 44.
            const std::size_t record = 12 + 16 * i;
            const std::uint32_t tag = U32(record);
            for (auto& [wanted, span] : tables_) {
                if (tag != wanted || span) continue;
                // Held in 64 bits so that the sum of two 32-bit values can't wrap; the casts below
                // come only after Holds has bounded both by the file size.
                const std::uint64_t offset = U32(record + 8), length = U32(record + 12);
                if (!file.Holds(offset, length))
                    return Fail("the '" + std::string(reinterpret_cast<const char*>(b_.data() + record), 4) +
                                "' table lies past the end of the file");
                span = Span{static_cast<std::size_t>(offset), static_cast<std::size_t>(offset + length)};
            }
        }
        // 'kern' and 'GPOS' are left out here because a font may lack them; the kerning checks
        // then pass at once.
        for (std::string_view required : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (!Find(Tag(required))) return Fail("it has no '" + std::string(required) + "' table");
        return true;
    }

    // Gives nothing both for a table the font lacks and for a tag not listed in tables_.
    std::optional<Span> Find(std::uint32_t tag) const {
        for (const auto& [t, span] : tables_)
            if (t == tag) return span;
        return std::nullopt;
    }
    // Only for the tags Directory requires, and only after it succeeded; for others the optional
    // may be empty.
    Span Table(std::string_view tag) const { return *Find(Tag(tag)); }

    bool Metrics() {
        const Span head = Table("head"), maxp = Table("maxp"), hhea = Table("hhea"), hmtx = Table("hmtx");
        if (!Need(head, 0, 54, "the 'head' table") || !Need(maxp, 0, 6, "the 'maxp' table") ||
            !Need(hhea, 0, 36, "the 'hhea' table"))
            return false;
        // Each fixed-size part is checked above before its fields are read at these offsets.
        const std::uint16_t unitsPerEm = U16(head.begin + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            return Fail("its " + std::to_string(unitsPerEm) + " units per em are outside 16 to 16384");
        locFormat_ = S16(head.begin + 50);
        if (locFormat_ != 0 && locFormat_ != 1) return Fail("its glyph index format is unknown");
        glyphCount_ = U16(maxp.begin + 4);
        if (glyphCount_ == 0) return Fail("it has no glyphs");
        // The first longMetrics glyphs have 4 bytes each (advance and side bearing), the rest only
        // a 2-byte side bearing. With 100 glyphs and 98 long entries that is 392 + 4 = 396 bytes.
        // The check against glyphCount_ keeps the subtraction from going negative.
        const std::uint16_t longMetrics = U16(hhea.begin + 34);
        if (longMetrics == 0 || longMetrics > glyphCount_) return Fail("its count of glyph advances is wrong");
        return Need(hmtx, 0, 4ull * longMetrics + 2ull * (glyphCount_ - longMetrics), "the 'hmtx' table");
    }

    bool Glyphs() {
        const Span loca = Table("loca"), glyf = Table("glyf");
        const std::size_t entry = locFormat_ == 0 ? 2 : 4;
        // There is one entry more than there are glyphs: glyph g lies between entries g and g + 1,
        // so the last glyph needs an end too.
        if (!Need(loca, 0, entry * (glyphCount_ + 1ull), "the 'loca' table")) return false;
        std::vector<std::uint64_t> offset(glyphCount_ + 1u);
        for (std::size_t g = 0; g <= glyphCount_; ++g) {
            const std::size_t at = loca.begin + g * entry;
            // The short format stores half the offset, so an entry of 50 means byte 100; the long
            // format stores it whole.
            offset[g] = locFormat_ == 0 ? 2ull * U16(at) : U32(at);
            if (g > 0 && offset[g] < offset[g - 1]) return Fail("its glyph locations are out of order");
        }
        // The offsets never decrease, so bounding the last one bounds them all.
        if (offset[glyphCount_] > glyf.size()) return Fail("the 'glyf' table is cut short");
        points_.assign(glyphCount_, 0);
        components_.assign(glyphCount_, {});
        reach_.assign(glyphCount_, 0.0);
        // Equal offsets mean a glyph without an outline, such as a space. It is skipped and keeps
        // the zero points, empty part list and zero reach assigned above.
        for (std::size_t g = 0; g < glyphCount_; ++g)
            if (offset[g] != offset[g + 1] &&
                !Glyph(g, Span{glyf.begin + static_cast<std::size_t>(offset[g]),
                               glyf.begin + static_cast<std::size_t>(offset[g + 1])}))
                return false;
        return true;
    }

    // One glyph's outline, read the way stb_truetype reads it.
    bool Glyph(std::size_t g, const Span& s) {
        // Offsets passed to Need count from the glyph's start, while the readers need s.begin
        // added. The 10-byte header holds the contour count, then the box as xMin, yMin, xMax,
        // yMax.
        const std::string name = GlyphName(g);
        if (!Need(s, 0, 10, name)) return false;
        const std::int16_t contours = S16(s.begin);
        if (S16(s.begin + 2) > S16(s.begin + 6) || S16(s.begin + 4) > S16(s.begin + 8))
            return Fail(name + " has an inverted box");
        if (contours > 0) {
            const std::size_t nc = static_cast<std::size_t>(contours);
            if (!Need(s, 10, 2 * nc + 2, name)) return false;
            int last = -1, lastStart = 0;
            for (std::size_t k = 0; k < nc; ++k) {
                // Each entry is the index of a contour's last point and must rise strictly, so the
                // final one gives the point count. Ends 3 and 7 mean 8 points, with the last
                // contour starting at point 4.
                const int end = U16(s.begin + 10 + 2 * k);
                if (end <= last) return Fail(name + " has its contours out of order");
                lastStart = last + 1;
                last = end;
            }
            const std::size_t n = static_cast<std::size_t>(last) + 1;
            // Past the header, the contour ends and the 2-byte instruction length; the
            // instructions themselves are skipped.
            std::size_t at = 12 + 2 * nc;
            const std::size_t instructions = U16(s.begin + 10 + 2 * nc);
            if (!Need(s, at, instructions, name)) return false;
            at += instructions;
            std::vector<std::uint8_t> flags(n);
            std::uint64_t coordinates = 0;
            for (std::size_t i = 0, repeat = 0; i < n; ++i) {
                if (repeat == 0) {
                    if (!Need(s, at, 1, name)) return false;
                    flags[i] = U8(s.begin + at++);
                    // Bit 8 says the next byte tells how many further points share this flag. A
                    // count running past the last point is cut off by the loop.
                    if (flags[i] & 8) {
                        if (!Need(s, at, 1, name)) return false;
                        repeat = U8(s.begin + at++);
                    }
                } else {
                    flags[i] = flags[i - 1];
                    --repeat;
                }
                // Bytes the coordinates will take, x here and y on the next line: one if short,
                // none if unchanged, otherwise two. Flag 0x12 has a short x and a full y, so it
                // adds 1 + 2 = 3.
                coordinates += (flags[i] & 2) ? 1 : (flags[i] & 16) ? 0 : 2;
                coordinates += (flags[i] & 4) ? 1 : (flags[i] & 32) ? 0 : 2;
            }
            // Covers every coordinate read below, since those loops advance `at` by the same flag
            // rules.
            if (!Need(s, at, coordinates, name)) return false;
            // The points' reach from the origin, read as stb_truetype does (16-bit
            // coordinates, running sums of the deltas), for the parts placed from them.
            for (int axis = 0; axis < 2; ++axis) {
                // All x deltas come first, then all y deltas, so `at` carries on from one axis to
                // the next. For a short delta sameBit is the sign, set meaning positive; for a
                // long one it means no change and no bytes.
                const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
                // 32 bits are enough: at most 65536 points, each moving by at least -32768, reach
                // -2147483648 at the lowest.
                std::int32_t v = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    if (flags[i] & shortBit) {
                        const std::int32_t d = U8(s.begin + at++);
                        v += (flags[i] & sameBit) ? d : -d;
                    } else if (!(flags[i] & sameBit)) {
                        v += S16(s.begin + at);
                        at += 2;
                    }
                    // The cast wraps the sum as 16-bit storage does: 30000 + 10000 gives 40000,
                    // which becomes -25536 and counts as a reach of 25536.
                    reach_[g] = std::max(reach_[g], std::abs(double(static_cast<std::int16_t>(v))));
                }
            }
            // A contour that starts off the curve is closed through the point after it.
            if (static_cast<std::size_t>(lastStart) == n - 1 && !(flags[n - 1] & 1))
                return Fail(name + " ends with a lone off-curve point");
            // Counts two extra for each contour: 8 points in 2 contours count as 12.
            points_[g] = n + 2 * nc;
        } else if (contours < 0) {
            std::size_t at = 10;
            // Each pass moves `at` on by at least 6 bytes, so Need ends the loop even if the "more
            // parts" bit 0x20 stays set.
            for (bool more = true; more;) {
                if (!Need(s, at, 4, name)) return false;
                const std::uint16_t flags = U16(s.begin + at);
                Part part{U16(s.begin + at + 2)};
                if (!(flags & 2)) return Fail(name + " places a part by matching points, which is not read");
                const std::size_t args = at + 4;
                // Bit 1 makes the two offsets 16-bit instead of 8-bit. The scale follows: one
                // factor for bit 8, two for 0x40, four for 0x80, tested in the same order as
                // below. Flags 0x0B give 4 + 4 + 2 = 10 bytes for the record.
                at = args + ((flags & 1) ? 4 : 2);
                const std::size_t scale = at;
                at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
                // Checks from the glyph's start through the end of this record, so arg and factor
                // can read without checks of their own.
                if (!Need(s, 0, at, name)) return false;
                const auto arg = [&](std::size_t k) {
                    return (flags & 1) ? double(S16(s.begin + args + 2 * k))
                                       : double(static_cast<std::int8_t>(U8(s.begin + args + k)));
                };
                // The factors are fixed-point numbers with 14 fraction bits: 8192 means 0.5, and
                // the range runs from -2 to just under 2.
                const auto factor = [&](std::size_t k) { return S16(s.begin + scale + 2 * k) / 16384.0; };
                part.move = {arg(0), arg(1)};
                if (flags & 8) {
                    part.xx = part.yy = factor(0);
                } else if (flags & 0x40) {
                    part.xx = factor(0);
                    part.yy = factor(1);
                } else if (flags & 0x80) {
                    part.xx = factor(0), part.xy = factor(1), part.yx = factor(2), part.yy = factor(3);
                }
                // A part naming a glyph the font doesn't have is dropped, which lets Expand index
                // its arrays by part.glyph without a check.
                if (part.glyph < glyphCount_) components_[g].push_back(part);
                more = flags & 0x20;
            }
        }
        return true;
    }

    bool CharacterMap() {
        const Span cmap = Table("cmap");
        if (!Need(cmap, 0, 4, "the 'cmap' table")) return false;
        const std::uint16_t count = U16(cmap.begin + 2);
        if (!Need(cmap, 4, 8ull * count, "the 'cmap' table")) return false;
        // The last Unicode map listed is the one used.
        std::optional<std::uint32_t> chosen;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t record = cmap.begin + 4 + 8 * i;
            const std::uint16_t platform = U16(record), encoding = U16(record + 2);
            // Takes platform 0 with any encoding, or platform 3 with encoding 1 or 10. Later
            // matches overwrite earlier ones.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = U32(record + 4);
        }
        if (!chosen) return Fail("it has no Unicode character map");
        const std::string name = "the character map";
        if (!Need(cmap, *chosen, 2, name)) return false;
        // Runs to the end of 'cmap', not to the map's own stated length; offsets from here on
        // count from the map's start.
        const Span m{cmap.begin + *chosen, cmap.end};
        const std::uint16_t format = U16(m.begin);
        switch (format) {
            case 0:
                // The && makes sure that the length field is inside the table before it is read;
                // the other formats rely on the same order.
                return Need(m, 0, 6, name) && Need(m, 0, U16(m.begin + 2), name);
            case 4: {
                if (!Need(m, 0, 14, name)) return false;
                // The field holds twice the segment count.
                const std::size_t segments = U16(m.begin + 6) >> 1;
                if (segments == 0) return Fail(name + " has no segments");
                // The lookup trusts these to describe a binary search over the segments.
                std::size_t power = 1, log = 0;
                while (power * 2 <= segments) power *= 2, ++log;
                // For 39 segments, power is 32 and log is 5, so the three fields must hold 64, 5
                // and 14: twice the power, the log, and twice the 7 segments left over.
                if ((U16(m.begin + 8) >> 1) != power || U16(m.begin + 10) != log ||
                    (U16(m.begin + 12) >> 1) != segments - power)
                    return Fail(name + "'s search fields do not match its segment count");
                // A 14-byte header, four arrays of 2 bytes per segment, and 2 bytes of padding
                // after the first array.
                if (!Need(m, 0, 16 + 8 * segments, name)) return false;
                for (std::size_t k = 0; k < segments; ++k) {
                    const std::uint16_t end = U16(m.begin + 14 + 2 * k);
                    const std::uint16_t start = U16(m.begin + 16 + 2 * segments + 2 * k);
                    const std::size_t rangeAt = 16 + 6 * segments + 2 * k;
                    const std::uint16_t range = U16(m.begin + rangeAt);
                    // A nonzero range is an offset counted from its own position to the glyph of
                    // the segment's first character. The last character needs the entry 2 * (end -
                    // start) further on: for 65 to 90 with range 10, that is 10 + 50 = 60 bytes
                    // past rangeAt. A zero range reads no glyph array, and a segment with start
                    // above end matches no character.
                    if (range != 0 && start <= end && !Need(m, rangeAt + range + 2ull * (end - start), 2, name))
                        return false;
                }
                return true;
            }
            case 6:
                return Need(m, 0, 10, name) && Need(m, 10, 2ull * U16(m.begin + 8), name);
            case 12:
            case 13:
                // The group count is 32-bit, so the product is taken in 64 bits to keep it from
                // wrapping.
                return Need(m, 0, 16, name) && Need(m, 16, 12ull * U32(m.begin + 12), name);
            default:
                return Fail(name + " has format " + std::to_string(format) + ", which is not read");
        }
    }

    // The largest index a coverage table can give, -1 when it gives none.
    bool Coverage(const Span& t, std::uint64_t at, std::int64_t& largest) {
        const std::string name = "a kerning coverage table";
        largest = -1;
        if (!Need(t, at, 2, name)) return false;
        const std::uint16_t format = U16(t.begin + at);
        // An unknown format passes with largest at -1, and Positioning then skips the subtable.
        if (format != 1 && format != 2) return true;
        if (!Need(t, at, 4, name)) return false;
        const std::uint16_t count = U16(t.begin + at + 2);
        if (format == 1) {
            // Format 1 lists glyphs one by one, so indices run from 0 to count - 1; an empty list
            // leaves -1.
            largest = std::int64_t(count) - 1;
            return Need(t, at + 4, 2ull * count, name);
        }
        if (!Need(t, at + 4, 6ull * count, name)) return false;
        for (std::size_t r = 0; r < count; ++r) {
            const std::size_t record = t.begin + static_cast<std::size_t>(at) + 4 + 6 * r;
            const std::uint16_t first = U16(record), last = U16(record + 2);
            // A range gives its first glyph the stored index and counts up from there: glyphs 10
            // to 14 starting at index 3 end at index 7. Ranges with first above last add nothing.
            if (first <= last) largest = std::max(largest, std::int64_t(U16(record + 4)) + (last - first));
        }
        return true;
    }

    // Format 1 is a run of glyphs with 2 bytes each, format 2 a list of 6-byte ranges. Other
    // formats pass without further reading.
    bool ClassDefinition(const Span& t, std::uint64_t at) {
        const std::string name = "a kerning class table";
        if (!Need(t, at, 2, name)) return false;
        switch (U16(t.begin + at)) {
            case 1:
                return Need(t, at, 6, name) && Need(t, at + 6, 2ull * U16(t.begin + at + 4), name);
            case 2:
                return Need(t, at, 4, name) && Need(t, at + 4, 6ull * U16(t.begin + at + 2), name);
            default:
                return true;
        }
    }

    bool Kerning() { return Positioning() && KerningPairs(); }

    // The pair adjustments of 'GPOS' that stb_truetype reads for kerning.
    bool Positioning() {
        const std::optional<Span> found = Find(Tag("GPOS"));
        if (!found) return true;
        const Span& t = *found;
        const std::string name = "the 'GPOS' table";
        if (!Need(t, 0, 4, name)) return false;
        if (U16(t.begin) != 1 || U16(t.begin + 2) != 0) return true;  // other versions are not read
        if (!Need(t, 0, 10, name)) return false;
        const std::uint64_t list = U16(t.begin + 8);
        if (!Need(t, list, 2, name)) return false;
        const std::uint16_t lookups = U16(t.begin + list);
        if (!Need(t, list + 2, 2ull * lookups, name)) return false;
        for (std::size_t i = 0; i < lookups; ++i) {
            // Offsets nest: a lookup's counts from the lookup list, a subtable's from its lookup,
            // and a coverage, class or pair set's from its subtable. They add up in 64 bits, and
            // Need checks each sum before it is read.
            const std::uint64_t lookup = list + U16(t.begin + list + 2 + 2 * i);
            if (!Need(t, lookup, 6, name)) return false;
            // Type 2 is pair adjustment; other lookup types are passed over.
            if (U16(t.begin + lookup) != 2) continue;
            const std::uint16_t subtables = U16(t.begin + lookup + 4);
            if (!Need(t, lookup + 6, 2ull * subtables, name)) return false;
            for (std::size_t k = 0; k < subtables; ++k) {
                const std::uint64_t sub = lookup + U16(t.begin + lookup + 6 + 2 * k);
                if (!Need(t, sub, 4, name)) return false;
                std::int64_t largest = -1;
                if (!Coverage(t, sub + U16(t.begin + sub + 2), largest)) return false;
                if (largest < 0) continue;
                const std::uint16_t format = U16(t.begin + sub);
                if (format != 1 && format != 2) continue;
                if (!Need(t, sub, 8, name)) return false;
                // Only subtables that adjust just the first glyph's advance go on. The sizes below
                // depend on it: a pair then takes 4 bytes, a glyph and one value, and a class
                // entry takes 2.
                if (U16(t.begin + sub + 4) != 4 || U16(t.begin + sub + 6) != 0) continue;
                if (format == 1) {
                    if (!Need(t, sub, 10, name)) return false;
                    const std::uint16_t sets = U16(t.begin + sub + 8);
                    // The coverage index picks the pair set, so a largest index of 7 needs at
                    // least 8 sets.
                    if (largest >= sets) return Fail(name + " covers more glyphs than it has pair sets");
                    if (!Need(t, sub + 10, 2ull * sets, name)) return false;
                    for (std::size_t p = 0; p < sets; ++p) {
                        const std::uint64_t set = sub + U16(t.begin + sub + 10 + 2 * p);
                        if (!Need(t, set, 2, name) || !Need(t, set + 2, 4ull * U16(t.begin + set), name)) return false;
                    }
                } else {
                    if (!Need(t, sub, 16, name) || !ClassDefinition(t, sub + U16(t.begin + sub + 8)) ||
                        !ClassDefinition(t, sub + U16(t.begin + sub + 10)))
                        return false;
                    // The matrix has one value for each pair of a first and a second class: 20 by
                    // 30 classes take 1200 bytes after the 16-byte header.
                    const std::uint64_t classes = std::uint64_t(U16(t.begin + sub + 12)) * U16(t.begin + sub + 14);
                    if (!Need(t, sub + 16, 2 * classes, name)) return false;
                }
            }
        }
        return true;
    }

    // The older 'kern' table: its first subtable, when horizontal.
    bool KerningPairs() {
        const std::optional<Span> found = Find(Tag("kern"));
        if (!found) return true;
        const Span& t = *found;
        const std::string name = "the 'kern' table";
        if (!Need(t, 0, 4, name)) return false;
        if (U16(t.begin + 2) == 0) return true;
        if (!Need(t, 0, 10, name)) return false;
        // Anything but plain horizontal kerning in the first subtable passes without a look at its
        // pairs.
        if (U16(t.begin + 8) != 1) return true;
        if (!Need(t, 0, 12, name)) return false;
        const std::uint16_t pairs = U16(t.begin + 10);
        // Pairs start at byte 18 and take 6 bytes each: two glyphs and a value.
        return pairs == 0 || Need(t, 18, 6ull * pairs, name);
    }

    // Glyphs made of other glyphs: no loops, a bounded depth, a bounded size.
    bool Components() {
        state_.assign(glyphCount_, 0);
        total_.assign(glyphCount_, 0);
        for (std::size_t g = 0; g < glyphCount_; ++g)
            if (!Expand(g, 0)) return false;
        return true;
    }

    // Goes depth first and finishes a glyph's parts before the glyph itself, so total_ and reach_
    // of a part are final when used here. Finished glyphs return at once, so each is worked out
    // only once however often it is used.
    bool Expand(std::size_t g, int depth) {
        if (state_[g] == 2) return true;
        // Meeting a glyph still in progress means that the recursion has come back to it through
        // its own parts.
        if (state_[g] == 1) return Fail(GlyphName(g) + " is built of itself");
        if (depth > TrueTypeCheck::MAX_COMPONENT_DEPTH) return Fail(GlyphName(g) + " nests its parts too deep");
        state_[g] = 1;
        std::uint64_t sum = points_[g];
        for (const Part& part : components_[g]) {
            if (!Expand(part.glyph, depth + 1)) return false;
            // A part used twice is added twice, as its points are drawn twice.
            sum += total_[part.glyph];
            // Leaves early so the sum stays near the limit; the check after the loop reports it.
            if (sum > TrueTypeCheck::MAX_GLYPH_POINTS) break;
            // stb_truetype scales each axis once more by the length of its
            // matrix row, and stores the result as 16-bit again.
            const double r = reach_[part.glyph];
            // The largest x any point within r of the origin can get, taking the worst sign of
            // each term. With both scales 0.5, r = 1000 and a move of 100, it is 0.5 * (0.5 * 1000
            // + 100) = 300.
            const double x = std::hypot(part.xx, part.xy) * ((std::abs(part.xx) + std::abs(part.yx)) * r + std::abs(part.move[0]));
            const double y = std::hypot(part.yx, part.yy) * ((std::abs(part.xy) + std::abs(part.yy)) * r + std::abs(part.move[1]));
            if (std::max(x, y) > MAX_PLACED) return Fail(GlyphName(g) + " places a part out of 16-bit reach");
            // Raised here so that a glyph using this one as a part starts from its placed size.
            reach_[g] = std::max({reach_[g], x, y});
        }
        if (sum > TrueTypeCheck::MAX_GLYPH_POINTS) return Fail(GlyphName(g) + " has too many points");
        state_[g] = 2;
        total_[g] = sum;
        return true;
    }

    std::span<const std::uint8_t> b_;
    std::string error_;
    // Each entry stays empty until Directory finds its table, and the tags here decide which
    // tables are looked at.
    std::array<std::pair<std::uint32_t, std::optional<Span>>, 9> tables_{{{Tag("cmap"), {}},
                                                                          {Tag("head"), {}},
                                                                          {Tag("hhea"), {}},
                                                                          {Tag("hmtx"), {}},
                                                                          {Tag("loca"), {}},
                                                                          {Tag("glyf"), {}},
                                                                          {Tag("maxp"), {}},
                                                                          {Tag("kern"), {}},
                                                                          {Tag("GPOS"), {}}}};
    int locFormat_ = 0;
    std::size_t glyphCount_ = 0;
    // Points plus two for each contour of a glyph's own outline; zero for empty glyphs and those
    // made of parts.
    std::vector<std::uint64_t> points_;
    // A glyph drawn inside another: x' = xx*x + yx*y + move[0], y' = xy*x + yy*y + move[1].
    struct Part {
        std::uint16_t glyph = 0;
        // The defaults are the identity, which a part without scale bits keeps.
        double xx = 1, xy = 0, yx = 0, yy = 1;
        std::array<double, 2> move{};
    };
    // Below 32767 by more than the float rounding of the placing.
    static constexpr double MAX_PLACED = 32766.0;
    std::vector<std::vector<Part>> components_;
    std::vector<double> reach_;  // largest coordinate, either axis
    // 0 is not visited, 1 in progress, 2 finished.
    std::vector<std::uint8_t> state_;
    // Points of a glyph with all its parts, valid once its state is 2.
    std::vector<std::uint64_t> total_;
};

}  // namespace

// Gives back an empty string when no check failed.
std::string TrueTypeCheck::Check(std::span<const std::uint8_t> bytes) { return Checker(bytes).Run(); }

}  // namespace wl
