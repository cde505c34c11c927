// The economy save's JSON text: any text is a state or an error, never a
// crash, and a state that reads writes back to text that reads as the same
// state and writes the same bytes (the cloud copy is compared byte for byte).
// Its progress time, when it has one, is a whole number of 0 or more that
// writes back as it was read. The state then goes into a wallet and an inventory as a loaded save does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kit/economy/EconomyState.h"
#include "kit/economy/Inventory.h"
#include "kit/economy/StateSerializer.h"
#include "kit/economy/Wallet.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;
using namespace wl::economy;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    fuzz::ShippedCatalog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto catalog = fuzz::ShippedCatalog();
    std::string error;
    const std::string_view text = fuzz::Text(data, size);
    const std::optional<EconomyState> state = StateSerializer::Deserialize(text, *catalog, &error);
    // The progress time a save carries is never negative, and it survives a write.
    const std::optional<std::int64_t> progress = StateSerializer::ProgressTime(text);
    FUZZ_CHECK(!progress || *progress >= 0);
    if (state && progress) FUZZ_CHECK(StateSerializer::ProgressTime(StateSerializer::Serialize(*state, progress)) == progress);
    if (!state) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::string bytes = StateSerializer::Serialize(*state);
    const std::optional<EconomyState> again = StateSerializer::Deserialize(bytes, *catalog, &error);
    FUZZ_CHECK(again && *again == *state);
    FUZZ_CHECK(StateSerializer::Serialize(*again) == bytes);

    Wallet wallet(catalog);
    wallet.Restore(state->balances);
    Inventory inventory(catalog);
    inventory.Restore(state->items, state->nextItemId);
    for (const auto& [currency, balance] : wallet.balances()) {
        FUZZ_CHECK(balance >= 0);
        const auto* definition = catalog->FindCurrency(currency);
        FUZZ_CHECK(definition && (!definition->maxBalance || balance <= *definition->maxBalance));
    }
    // A new item never takes the id of one the save holds.
    if (const auto added = inventory.AddItem(catalog->items().front().key)) {
        std::size_t sameId = 0;
        for (const auto& item : inventory.items()) sameId += item.id == added->id;
        FUZZ_CHECK(sameId == 1);
    }
    return 0;
}
