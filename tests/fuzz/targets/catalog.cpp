// The economy catalog: any text is a catalog or a list of problems, never a
// crash; a catalog that loads gives a new player's state that saves and reads
// back, and every one of its transactions can be run, twice, in bounded time
// and memory.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/economy/Catalog.h"
#include "kit/economy/EconomyState.h"
#include "kit/economy/Inventory.h"
#include "kit/economy/StateSerializer.h"
#include "kit/economy/TransactionProcessor.h"
#include "kit/economy/Wallet.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;
using namespace wl::economy;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> problems;
    std::optional<Catalog> parsed = Catalog::Parse(fuzz::Text(data, size), "catalog.json", &problems);
    if (!parsed) {
        FUZZ_CHECK(!problems.empty());
        return 0;
    }
    FUZZ_CHECK(problems.empty());
    const auto catalog = std::make_shared<const Catalog>(std::move(*parsed));

    const EconomyState initial = EconomyState::Initial(*catalog);
    std::string error;
    const auto reread = StateSerializer::Deserialize(StateSerializer::Serialize(initial), *catalog, &error);
    FUZZ_CHECK(reread && *reread == initial);

    // A rich player, so that every purchase goes as far as it can.
    Wallet wallet(catalog);
    for (const auto& currency : catalog->currencies())
        wallet.SetBalance(currency.key, currency.maxBalance.value_or(std::numeric_limits<std::int64_t>::max() / 2));
    Inventory inventory(catalog);
    TransactionProcessor processor(catalog, wallet, inventory);
    for (int round = 0; round < 2; ++round)
        for (const auto& transaction : catalog->transactions()) processor.Begin(transaction);
    for (const auto& [currency, balance] : wallet.balances()) FUZZ_CHECK(balance >= 0);
    return 0;
}
