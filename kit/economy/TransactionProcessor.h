#pragma once
// Runs shop transactions against a wallet and an inventory: checks that every
// cost can be paid and every reward held, then takes and gives all of it, or
// changes nothing and says why.
#include <memory>
#include <string_view>

#include "kit/economy/Catalog.h"
#include "kit/economy/Deferred.h"
#include "kit/economy/Inventory.h"
#include "kit/economy/TransactionResult.h"
#include "kit/economy/Wallet.h"

namespace wl::economy {

class TransactionProcessor {
public:
    // The wallet and inventory must outlive the processor.
    TransactionProcessor(std::shared_ptr<const Catalog> catalog, Wallet& wallet, Inventory& inventory);

    // Completes at once. Fails with "unknown transaction \"<key>\"",
    // "not enough coins (need 500, have 20)", or the reason a reward cannot be
    // held; item costs take the oldest instances first. Balance and item
    // events fire while it applies: a handler that itself changes the wallet
    // or inventory then can make a later line fail half-way.
    Deferred<TransactionResult> Begin(std::string_view key);
    // A transaction that need not be in the catalog (a reward made up by the
    // game); its exchanges must still name catalog currencies and items.
    Deferred<TransactionResult> Begin(const TransactionDefinition& transaction);

private:
    std::shared_ptr<const Catalog> catalog_;
    Wallet& wallet_;
    Inventory& inventory_;
};

}  // namespace wl::economy
