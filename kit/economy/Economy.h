#pragma once
// The game's economy: one catalog, the player's wallet and inventory, shop
// transactions and saving, behind class-wide calls. The game's
// EconomyManager calls Initialise at start and Save after changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/DataLayer.h"
#include "kit/economy/Deferred.h"
#include "kit/economy/EconomyState.h"
#include "kit/economy/Inventory.h"
#include "kit/economy/TransactionProcessor.h"
#include "kit/economy/TransactionResult.h"
#include "kit/economy/Wallet.h"

namespace wl::economy {

class Economy {
public:
    // Loads the player's state through the data layer, or starts from the
    // catalog's initial state when it has none (a damaged save is the data
    // layer's to report). Initialising again starts over with the new pair;
    // handlers on the old wallet and inventory are dropped with them.
    static void Initialise(std::shared_ptr<const Catalog> catalog, std::shared_ptr<DataLayer> dataLayer);
    static void Uninitialise();
    static bool IsInitialised();

    // Only while initialised; otherwise they throw std::logic_error.
    static const Catalog& catalog();
    static Wallet& wallet();
    static Inventory& inventory();

    // Completes at once (see TransactionProcessor) and raises
    // onTransactionSucceeded when fulfilled. Fails with "economy is not
    // initialised" before Initialise.
    static Deferred<TransactionResult> BeginTransaction(std::string_view key);
    static Deferred<TransactionResult> BeginTransaction(const TransactionDefinition& transaction);

    static EconomyState CurrentState();
    // Writes CurrentState() through the data layer.
    static Deferred<void> Save();

    static inline Event<const TransactionDefinition&, const TransactionResult&> onTransactionSucceeded;
    // (currency, old balance, new balance) of whichever wallet is live: the
    // widgets stay connected when initialising again replaces the wallet.
    static inline Event<const std::string&, std::int64_t, std::int64_t> onBalanceChanged;

    WL_STATICS_RESET(Economy);

private:
    struct Session;
    static Session& session();
    static void RelayBalanceChange(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);
    static Deferred<TransactionResult> Finish(const TransactionDefinition& transaction,
                                              Deferred<TransactionResult> outcome);

    static std::unique_ptr<Session> current;
};

}  // namespace wl::economy
