// A run record from anywhere (a file given on the command line, later a
// board's download): it is a record or an error, never a crash or a hang;
// one that reads writes back to a file that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/replay/RunRecord.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(fuzz::Text(data, size));
    std::string error;
    const auto record = DecodeRunRecord(bytes, &error);
    if (!record) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(record->frames.size() == record->result.frames && record->frames.size() <= RunRecord::MAX_FRAMES);
    for (const RunFrame& f : record->frames) FUZZ_CHECK(f.step > 0 && f.step <= RunRecord::MAX_STEP);
    const std::string again = EncodeRunRecord(*record);
    const auto back = DecodeRunRecord(again, &error);
    FUZZ_CHECK(back && *back == *record);
    return 0;
}
