#pragma once
// One saved game as a file in the cloud folder: a first line naming the
// format, one line of metadata as JSON, then the payload byte for byte. The
// metadata carries the payload's length and CRC-32, so a file a sync tool has
// not finished copying, one cut short or one overwritten with anything else
// is told apart from a good one before a byte of it is used.
//
// Also the names: a player's or a saved game's name never becomes a path as
// it is; it is encoded into letters, digits and escapes that every file
// system and sync tool takes the same way (lower case only, so a folder
// synced through a case-blind file system keeps "Ana" and "ana" apart). And
// the conflict copies sync tools leave beside a file are recognised by name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wl::gameservices {

struct SavedGameMetadata {
    std::string name;
    // Writes in this saved game's line, counting from 1.
    std::int64_t version = 0;
    // The device that wrote it: its id, and its host name for people.
    std::string device;
    std::string deviceName;
    // When the progress it holds was made, in milliseconds since 1970 (UTC).
    std::int64_t modifiedMs = 0;
    std::int64_t playedMs = 0;
    // The versions this one grew from, newest first ("device:version"), at
    // most LINEAGE_LENGTH of them: a later open tells a version written on
    // top of its own from one written beside it by another computer.
    std::vector<std::string> lineage;

    // "device:version", the id lineage lists.
    std::string Id() const;
    bool operator==(const SavedGameMetadata&) const = default;
};

struct SavedGameContents {
    SavedGameMetadata metadata;
    std::string payload;
};

class SavedGameFile {
public:
    static constexpr const char* EXTENSION = ".wlsave";
    static constexpr int FORMAT = 1;
    // Far beyond any economy file, far below what would cost real memory.
    static constexpr std::size_t MAX_PAYLOAD_BYTES = 4 * 1024 * 1024;
    static constexpr std::size_t MAX_METADATA_BYTES = 16 * 1024;
    static constexpr std::size_t MAX_FILE_BYTES = MAX_PAYLOAD_BYTES + MAX_METADATA_BYTES + 64;
    static constexpr std::size_t LINEAGE_LENGTH = 16;
    static constexpr std::size_t MAX_TEXT_BYTES = 256;

    static std::string Encode(const SavedGameMetadata& metadata, std::string_view payload);
    // The contents, or nullopt with the reason in *error ("truncated: ...",
    // "not a saved game", "damaged: ...").
    static std::optional<SavedGameContents> Decode(std::string_view bytes, std::string* error);

    static std::uint32_t Crc32(std::string_view bytes);

    // [a-z0-9-] as they are, every other byte as "_" and two hex digits;
    // empty for a name that is empty or longer than MAX_TEXT_BYTES.
    static std::string EncodeName(std::string_view name);
    // EncodeName(name) + EXTENSION.
    static std::string FileNameOf(std::string_view name);
    // The saved game's name back from a file name of FileNameOf; nullopt for
    // any other file (kept copies, conflict copies, temporaries).
    static std::optional<std::string> NameOfFile(std::string_view fileName);
    // Whether `fileName` is a conflict copy a sync tool made of `mainFileName`:
    // "<stem> (conflicted copy 2026-12-24).wlsave", with a device or person
    // named in the brackets and a " (2)" after them or not, and
    // "<stem>.sync-conflict-20261224-101010-ABCDEFG.wlsave".
    static bool IsConflictCopyOf(std::string_view fileName, std::string_view mainFileName);
    // The name a copy of this kit's own making gets, in the second form
    // above: a write that found another computer's version in its place
    // leaves that version under it.
    static std::string ConflictCopyName(std::string_view mainFileName, std::int64_t nowMs, std::string_view device);
};

}  // namespace wl::gameservices
