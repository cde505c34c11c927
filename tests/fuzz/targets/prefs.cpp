// The preference store reading prefs.json: whatever the file holds, loading
// never crashes, a damaged file is kept aside whole, and what the store then
// saves it reads back without a complaint, byte for byte.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    Application::SetDataDir(fuzz::ScratchFolder::Path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    fuzz::ScratchFolder::Empty();
    fuzz::ScratchFolder::Write(Prefs::FilePath(), bytes);
    Prefs::ResetStatics();
    Prefs::Load();

    // Either the file is still there as it was, or it was moved aside whole.
    bool kept = false;
    for (const auto& name : fuzz::ScratchFolder::Entries())
        kept = kept || AtomicFile::ReadAll(fuzz::ScratchFolder::Path() / name) == std::optional<std::string>(bytes);
    FUZZ_CHECK(kept);

    FUZZ_CHECK(Prefs::Save());
    const auto saved = AtomicFile::ReadAll(Prefs::FilePath());
    FUZZ_CHECK(saved);

    Prefs::ResetStatics();
    const int warnings = Log::Count(LogType::Warning);
    Prefs::Load();
    FUZZ_CHECK(Log::Count(LogType::Warning) == warnings);
    FUZZ_CHECK(Prefs::Save());
    FUZZ_CHECK(AtomicFile::ReadAll(Prefs::FilePath()) == saved);
    return 0;
}
