/*
 * Converts a saved game to and from its file bytes, and its name to and from a file name. The
 * bytes are a line with the magic text and format number, a line of JSON metadata, then the raw
 * payload up to the end. Decode works through them in that order and hands out contents only when
 * every check has passed, the payload's length and CRC-32 included. The name functions keep one
 * file name per game name, and the conflict-copy functions recognise or make the names of second
 * versions lying beside a main file. Nothing here touches the disk or keeps state between calls.
 */
#include "kit/gameservices/SavedGameFile.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"

namespace wl::gameservices {
namespace {

// The trailing space belongs to the magic: the format number follows it directly and runs to the
// line's end.
constexpr std::string_view MAGIC = "WAKELINE SAVED GAME ";

// Bytes that stand for themselves in a file name. Capitals are left out, so "Save" and "save" get
// different files even where the file system ignores case. '_' is left out because it begins an
// escape.
bool IsPlain(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// Refuses a missing key, a fraction such as 3.0 and anything below `min`. An unsigned number too
// large for 64 signed bits turns negative in the conversion and so falls below `min` too, as every
// caller passes 0 or 1.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& j, const char* key, std::int64_t min) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const std::int64_t v = it->get<std::int64_t>();
    if (v < min) return std::nullopt;
    return v;
}

std::optional<std::string> Text(const nlohmann::json& j, const char* key, bool mayBeEmpty) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    std::string s = it->get<std::string>();
    if (s.size() > SavedGameFile::MAX_TEXT_BYTES || (!mayBeEmpty && s.empty())) return std::nullopt;
    return s;
}

}  // namespace

// The device is part of the id because two devices can each write a version 7 of the same game.
std::string SavedGameMetadata::Id() const { return device + ":" + std::to_string(version); }

namespace {
// The reflected CRC-32 of zip and PNG (polynomial 0xEDB88320), a byte at a
// time from a table: the checksum every saved game already carries, computed
// the same way in the browser, which has no zlib.
constexpr std::array<std::uint32_t, 256> CRC_TABLE = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Each step shifts out the lowest bit and mixes in the polynomial when that bit was 1. For
        // n = 128 the bit reaches the bottom after seven shifts, so the eighth step makes that
        // entry 0xEDB88320 itself.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();
}  // namespace

// Starts from all ones and inverts at the end, as the standard checksum does: an empty payload
// gives 0, and "123456789" gives 0xCBF43926.
std::uint32_t SavedGameFile::Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) crc = CRC_TABLE[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The JSON is dumped without indentation and escapes line breaks inside strings, so the metadata
// stays on one line even if a name contains one. Decode relies on that to find where the payload
// begins. Limits are not checked here: the caller keeps to those Decode applies.
std::string SavedGameFile::Encode(const SavedGameMetadata& m, std::string_view payload) {
    nlohmann::json j;
    j["name"] = m.name;
    j["version"] = m.version;
    j["device"] = m.device;
    j["deviceName"] = m.deviceName;
    j["modified"] = m.modifiedMs;
    j["played"] = m.playedMs;
    j["lineage"] = m.lineage;
    j["bytes"] = payload.size();
    j["crc32"] = Crc32(payload);
    std::string out(MAGIC);
    out += std::to_string(FORMAT);
    out += "\n";
    // Text the JSON cannot hold as it is (bytes outside UTF-8) is escaped, not refused.
    out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += "\n";
    out.append(payload);
    return out;
}

// The reason is worded to follow the file's name. "truncated" means that the bytes stop too early,
// as in a half-copied file, and "damaged" that what is there is wrong. `error` is left alone on
// success.
std::optional<SavedGameContents> SavedGameFile::Decode(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SavedGameContents> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty");
    if (!bytes.starts_with(MAGIC)) return fail("not a saved game");
    const std::size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string_view::npos) return fail("truncated: it ends inside its first line");
    const std::string_view format = bytes.substr(MAGIC.size(), firstEnd - MAGIC.size());
    // Compared as text, so only the exact digits pass. At most 16 characters of an unknown format
    // are quoted, since that first line can be any length.
    if (format != std::to_string(FORMAT)) return fail("of an unknown format \"" + std::string(format.substr(0, 16)) + "\"");
    const std::size_t secondEnd = bytes.find('\n', firstEnd + 1);
    // Without a second line break the length decides: past the limit it is no metadata line at
    // all, below it the file was probably cut off.
    if (secondEnd == std::string_view::npos) {
        if (bytes.size() - firstEnd > MAX_METADATA_BYTES) return fail("damaged: its metadata runs on too long");
        return fail("truncated: it ends inside its metadata");
    }
    // Checked before parsing, so the parser is not given an overlong line.
    if (secondEnd - firstEnd > MAX_METADATA_BYTES) return fail("damaged: its metadata runs on too long");
    std::string why;
    const auto j = JsonText::Parse(bytes.substr(firstEnd + 1, secondEnd - firstEnd - 1), &why, 4, 200);
    if (!j || !j->is_object()) return fail("damaged: its metadata is not readable" + (why.empty() ? "" : " (" + why + ")"));

    SavedGameContents c;
    SavedGameMetadata& m = c.metadata;
    const auto name = Text(*j, "name", false);
    const auto version = WholeNumber(*j, "version", 1);
    const auto device = Text(*j, "device", false);
    const auto deviceName = Text(*j, "deviceName", true);
    const auto modified = WholeNumber(*j, "modified", 0);
    const auto played = WholeNumber(*j, "played", 0);
    const auto size = WholeNumber(*j, "bytes", 0);
    const auto crc = WholeNumber(*j, "crc32", 0);
    const auto lineage = j->find("lineage");
    if (!name || !version || !device || !deviceName || !modified || !played || !size || !crc ||
        lineage == j->end() || !lineage->is_array() || lineage->size() > LINEAGE_LENGTH)
        return fail("damaged: its metadata lacks a field or holds a wrong one");
    for (const auto& id : *lineage) {
        if (!id.is_string() || id.get<std::string>().size() > MAX_TEXT_BYTES)
            return fail("damaged: its metadata lacks a field or holds a wrong one");
        m.lineage.push_back(id.get<std::string>());
    }
    // WholeNumber has ruled out negative sizes, so the cast keeps the value, and the limit is
    // applied before it is narrowed to size_t.
    if (static_cast<std::uint64_t>(*size) > MAX_PAYLOAD_BYTES) return fail("damaged: it claims a payload too large");
    // When the metadata's line break is the last byte this is an empty view, which is right for a
    // game of 0 payload bytes.
    const std::string_view payload = bytes.substr(secondEnd + 1);
    const auto expected = static_cast<std::size_t>(*size);
    if (payload.size() < expected)
        return fail("truncated: " + std::to_string(payload.size()) + " of its " + std::to_string(expected) +
                    " payload bytes are there");
    // Extra bytes are refused as well: the payload must be exactly as long as the metadata says.
    if (payload.size() > expected)
        return fail("damaged: " + std::to_string(payload.size() - expected) + " bytes follow its payload");
    if (Crc32(payload) != static_cast<std::uint32_t>(*crc)) return fail("damaged: its payload fails its checksum");
    m.name = *name;
    m.version = *version;
    m.device = *device;
    m.deviceName = *deviceName;
    m.modifiedMs = *modified;
    m.playedMs = *played;
    c.payload.assign(payload);
    return c;
}

// Every byte that is not plain becomes '_' and two lowercase hex digits: "Slot 1" gives
// "_53lot_201". An empty result means the name was empty or too long.
std::string SavedGameFile::EncodeName(std::string_view name) {
    if (name.empty() || name.size() > MAX_TEXT_BYTES) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsPlain(c)) {
            out += ch;
        } else {
            out += '_';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SavedGameFile::FileNameOf(std::string_view name) {
    const std::string stem = EncodeName(name);
    // Without this test a refused name would yield the bare extension as its file name.
    return stem.empty() ? std::string() : stem + EXTENSION;
}

// The reverse of FileNameOf, accepting only names it could have made. Conflict copies are refused
// along the way, because the '.' or space after their stem is neither plain nor an escape.
std::optional<std::string> SavedGameFile::NameOfFile(std::string_view fileName) {
    const std::string_view ext = EXTENSION;
    if (!fileName.ends_with(ext) || fileName.size() == ext.size()) return std::nullopt;
    const std::string_view stem = fileName.substr(0, fileName.size() - ext.size());
    std::string name;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const auto c = static_cast<unsigned char>(stem[i]);
        if (IsPlain(c)) {
            name += stem[i];
            continue;
        }
        // Two characters must follow the '_': "ab_4" is refused, while "_41" gives "A".
        if (c != '_' || i + 2 >= stem.size()) return std::nullopt;
        auto digit = [](char d) -> int {
            if (d >= '0' && d <= '9') return d - '0';
            if (d >= 'a' && d <= 'f') return d - 'a' + 10;
            return -1;
        };
        const int hi = digit(stem[i + 1]), lo = digit(stem[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const auto byte = static_cast<unsigned char>(hi * 16 + lo);
        // Only the one encoding of each name counts: a plain byte written as an escape is another file.
        if (IsPlain(byte)) return std::nullopt;
        name += static_cast<char>(byte);
        i += 2;
    }
    if (name.size() > MAX_TEXT_BYTES) return std::nullopt;
    return name;
}

// True for the two naming patterns below when the stem is that of the main file. The main file
// itself leaves nothing between stem and extension and gives false.
bool SavedGameFile::IsConflictCopyOf(std::string_view fileName, std::string_view mainFileName) {
    const std::string_view ext = EXTENSION;
    if (!mainFileName.ends_with(ext) || !fileName.ends_with(ext)) return false;
    const std::string_view stem = mainFileName.substr(0, mainFileName.size() - ext.size());
    if (stem.empty() || !fileName.starts_with(stem)) return false;
    std::string_view rest = fileName.substr(stem.size(), fileName.size() - stem.size() - ext.size());

    // "<stem>.sync-conflict-YYYYMMDD-HHMMSS-DEVICE"
    constexpr std::string_view sync = ".sync-conflict-";
    if (rest.starts_with(sync)) {
        rest.remove_prefix(sync.size());
        // Eight digits, a dash, six digits, a dash and at least one device character make 17. This
        // also keeps the fixed positions read below, up to rest[15], inside the text. The digits
        // are not checked to be a real date.
        if (rest.size() < 8 + 1 + 6 + 1 + 1) return false;
        for (std::size_t i = 0; i < 8; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        if (rest[8] != '-') return false;
        for (std::size_t i = 9; i < 15; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        if (rest[15] != '-') return false;
        for (const char c : rest.substr(16))
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        return true;
    }
    // "<stem> (... conflicted copy ...)" and maybe " (N)" after it.
    if (!rest.starts_with(" (")) return false;
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return false;
    const std::string_view inside = rest.substr(2, close - 2);
    if (inside.find("conflicted copy") == std::string_view::npos) return false;
    std::string_view after = rest.substr(close + 1);
    if (after.empty()) return true;
    // The shortest accepted tail is " (2)", four characters, of which substr(2, 1) is the number.
    // " ()" is too short.
    if (!after.starts_with(" (") || !after.ends_with(")") || after.size() < 4) return false;
    for (const char c : after.substr(2, after.size() - 3))
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Makes a name that IsConflictCopyOf recognises for the same main file. The stamp is in UTC, so it
// does not depend on the device's time zone. It counts whole seconds: two calls within one second
// for the same file and device give the same name.
std::string SavedGameFile::ConflictCopyName(std::string_view mainFileName, std::int64_t nowMs, std::string_view device) {
    const std::string_view ext = EXTENSION;
    std::string_view stem = mainFileName;
    if (stem.ends_with(ext)) stem.remove_suffix(ext.size());
    const std::time_t seconds = static_cast<std::time_t>(nowMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // The first seven letters and digits of the device, in capitals and filled up with 'X':
    // "ab-12" becomes "AB12XXX". Dropping other characters keeps the tag within what the check for
    // copies accepts.
    std::string tag;
    for (const char c : device)
        if (std::isalnum(static_cast<unsigned char>(c)) && tag.size() < 7)
            tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (tag.size() < 7) tag += 'X';
    return std::string(stem) + ".sync-conflict-" + stamp + "-" + tag + std::string(ext);
}

}  // namespace wl::gameservices
