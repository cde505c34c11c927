/*
 * Keeps the running economy in one heap-allocated Session that the static calls reach through
 * current. Initialise fills a Session from the data layer before making it current; transactions
 * then go through its processor, and Save gathers its parts back into one EconomyState. The public
 * events live outside the Session, so their handlers outlast it.
 */
#include "kit/economy/Economy.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace wl::economy {

// Everything that lives from Initialise to Uninitialise, built together so the
// processor's references to the wallet and inventory stay valid.
struct Economy::Session {
    // Members are initialised in declaration order, and the wallet, inventory and processor read
    // the catalog member, not the moved-from c. So catalog must stay declared first, and processor
    // after the two objects it refers to.
    Session(std::shared_ptr<const Catalog> c, std::shared_ptr<DataLayer> d)
        : catalog(std::move(c)), dataLayer(std::move(d)), wallet(catalog), inventory(catalog),
          processor(catalog, wallet, inventory) {}

    std::shared_ptr<const Catalog> catalog;
    std::shared_ptr<DataLayer> dataLayer;
    Wallet wallet;
    Inventory inventory;
    TransactionProcessor processor;
    // Entries of the save this catalog does not know, written back as they were.
    std::map<std::string, std::string, std::less<>> unknownBalances;
    std::vector<std::string> unknownItems;
};

std::unique_ptr<Economy::Session> Economy::current;

// Throws on a null argument. The new Session is prepared aside, so if Load throws, the current one
// stays in place.
void Economy::Initialise(std::shared_ptr<const Catalog> catalog, std::shared_ptr<DataLayer> dataLayer) {
    if (!catalog || !dataLayer) throw std::invalid_argument("Economy::Initialise needs a catalog and a data layer");
    auto next = std::make_unique<Session>(std::move(catalog), std::move(dataLayer));
    if (auto saved = next->dataLayer->Load(*next->catalog)) {
        next->wallet.Restore(saved->balances);
        next->inventory.Restore(std::move(saved->items), saved->nextItemId);
        next->unknownBalances = std::move(saved->unknownBalances);
        next->unknownItems = std::move(saved->unknownItems);
    }
    // Destroys the previous Session, so references obtained earlier from wallet(), inventory() or
    // session() dangle from here on.
    current = std::move(next);
    // Attached after Restore, so loading a save raises nothing on the economy-wide event.
    current->wallet.onBalanceChanged.Add(&Economy::RelayBalanceChange);
}

void Economy::RelayBalanceChange(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance) {
    onBalanceChanged.Raise(currency, oldBalance, newBalance);
}

// Leaves handlers on the static events connected, unlike ResetStatics.
void Economy::Uninitialise() { current.reset(); }

bool Economy::IsInitialised() { return current != nullptr; }

Economy::Session& Economy::session() {
    if (!current) throw std::logic_error("economy is not initialised");
    return *current;
}

const Catalog& Economy::catalog() { return *session().catalog; }
Wallet& Economy::wallet() { return session().wallet; }
Inventory& Economy::inventory() { return session().inventory; }

Deferred<TransactionResult> Economy::BeginTransaction(std::string_view key) {
    if (!current) return Deferred<TransactionResult>::Failed("economy is not initialised");
    const TransactionDefinition* transaction = current->catalog->FindTransaction(key);
    if (!transaction) return Deferred<TransactionResult>::Failed("unknown transaction \"" + std::string(key) + "\"");
    return Finish(*transaction, current->processor.Begin(*transaction));
}

Deferred<TransactionResult> Economy::BeginTransaction(const TransactionDefinition& transaction) {
    if (!current) return Deferred<TransactionResult>::Failed("economy is not initialised");
    return Finish(transaction, current->processor.Begin(transaction));
}

// Handlers run before the caller receives the outcome. An outcome that has failed or is still
// pending raises nothing.
Deferred<TransactionResult> Economy::Finish(const TransactionDefinition& transaction,
                                            Deferred<TransactionResult> outcome) {
    if (outcome.isFulfilled()) onTransactionSucceeded.Raise(transaction, outcome.result());
    return outcome;
}

EconomyState Economy::CurrentState() {
    const Session& s = session();
    EconomyState state;
    state.balances = s.wallet.balances();
    state.items = s.inventory.items();
    state.nextItemId = s.inventory.nextItemId();
    // Carried along so that saving does not drop entries the catalog could not place.
    state.unknownBalances = s.unknownBalances;
    state.unknownItems = s.unknownItems;
    return state;
}

Deferred<void> Economy::Save() {
    // Checked here because CurrentState would throw, while callers of Save get a failed Deferred.
    if (!current) return Deferred<void>::Failed("economy is not initialised");
    return current->dataLayer->Save(CurrentState());
}

void Economy::ResetStatics() {
    current.reset();
    onTransactionSucceeded.Clear();
    onBalanceChanged.Clear();
}

}  // namespace wl::economy
