// The economy save read from disk by the file data layer: loading never
// crashes, a damaged save is moved aside whole and never deleted, and a save
// that loads is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/storage/AtomicFile.h"
#include "kit/economy/EconomyState.h"
#include "kit/economy/FileDataLayer.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;
using namespace wl::economy;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    fuzz::ShippedCatalog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    const Catalog& catalog = *fuzz::ShippedCatalog();
    fuzz::ScratchFolder::Empty();
    const std::filesystem::path file = fuzz::ScratchFolder::Path() / "economy-data";
    fuzz::ScratchFolder::Write(file, bytes);

    FileDataLayer layer(file);
    const std::optional<EconomyState> state = layer.Load(catalog);
    if (!state) {
        FUZZ_CHECK(!std::filesystem::exists(file));
        bool keptAside = false;
        for (const auto& name : fuzz::ScratchFolder::Entries())
            keptAside = keptAside || (name.starts_with("economy-data.corrupt-") &&
                                      AtomicFile::ReadAll(fuzz::ScratchFolder::Path() / name) ==
                                          std::optional<std::string>(bytes));
        FUZZ_CHECK(keptAside);
        // Play starts over and its first save goes through.
        FUZZ_CHECK(layer.Save(EconomyState::Initial(catalog)).isFulfilled());
        return 0;
    }
    FUZZ_CHECK(layer.Save(*state).isFulfilled());
    FileDataLayer again(file);
    const std::optional<EconomyState> reread = again.Load(catalog);
    FUZZ_CHECK(reread && *reread == *state);
    return 0;
}
