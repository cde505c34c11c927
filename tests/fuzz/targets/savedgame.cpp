// A saved-game file from the cloud folder, where a sync tool or anything else
// may have left any bytes: it is a saved game or an error, never a crash; one
// that reads writes back to the same bytes and reads as the same; its payload
// is exactly as long as it claims. Its file name decodes to a name that
// encodes back to it, or to none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/gameservices/SavedGameFile.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;
using namespace wl::gameservices;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    std::string error;
    const auto contents = SavedGameFile::Decode(bytes, &error);
    if (!contents) {
        FUZZ_CHECK(!error.empty());
    } else {
        const SavedGameMetadata& m = contents->metadata;
        FUZZ_CHECK(m.version >= 1 && m.modifiedMs >= 0 && m.playedMs >= 0);
        FUZZ_CHECK(m.lineage.size() <= SavedGameFile::LINEAGE_LENGTH);
        FUZZ_CHECK(contents->payload.size() <= SavedGameFile::MAX_PAYLOAD_BYTES);
        const std::string again = SavedGameFile::Encode(m, contents->payload);
        const auto back = SavedGameFile::Decode(again, &error);
        FUZZ_CHECK(back && back->payload == contents->payload && back->metadata == m);
        FUZZ_CHECK(SavedGameFile::Encode(back->metadata, back->payload) == again);
    }
    // The same bytes as a file name.
    if (const auto name = SavedGameFile::NameOfFile(bytes)) FUZZ_CHECK(SavedGameFile::FileNameOf(*name) == bytes);
    const std::string encoded = SavedGameFile::EncodeName(bytes);
    if (!encoded.empty()) {
        for (const char c : encoded) FUZZ_CHECK((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
        FUZZ_CHECK(SavedGameFile::NameOfFile(encoded + SavedGameFile::EXTENSION) == bytes);
    }
    (void)SavedGameFile::IsConflictCopyOf(bytes, "_53aved_5f_47ame.wlsave");
    return 0;
}
