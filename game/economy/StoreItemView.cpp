/*
 * Looks up the offer's transaction by key on every call and derives the price line, the
 * affordability check and the purchase from it. Purchase does not check affordability itself; a
 * refusal arrives as the error of the transaction's outcome.
 */
#include "game/economy/StoreItemView.h"

#include "engine/base/Log.h"
#include "kit/economy/Economy.h"

namespace wl {

const economy::TransactionDefinition* StoreItemView::transaction() const {
    if (!economy::Economy::IsInitialised()) return nullptr;
    return economy::Economy::catalog().FindTransaction(transactionKey);
}

std::string StoreItemView::PriceText() const {
    const auto* t = transaction();
    // An unknown key or a cost in items alone also shows the no-price text.
    if (!t || t->costs.currencies.empty()) return noPriceText;
    const auto& cost = t->costs.currencies.front();
    const auto* currency = economy::Economy::catalog().FindCurrency(cost.key);
    return std::to_string(cost.amount) + " " + (currency ? currency->name : cost.key);
}

bool StoreItemView::IsAvailableToPurchase() const {
    const auto* t = transaction();
    if (!t) return false;
    // Holding exactly the price is enough: 250 coins pay for a cost of 250, 249 do not.
    for (const auto& cost : t->costs.currencies)
        if (economy::Economy::wallet().GetBalance(cost.key) < cost.amount) return false;
    for (const auto& cost : t->costs.items)
        if (static_cast<std::int64_t>(economy::Economy::inventory().CountOf(cost.key)) < cost.amount) return false;
    return true;
}

void StoreItemView::Purchase() {
    const auto* t = transaction();
    if (!t) {
        Log::Error("store offer \"" + transactionKey + "\" has no transaction");
        return;
    }
    // A copy, so the handlers' argument does not depend on the catalog entry staying in place.
    const economy::TransactionDefinition bought = *t;
    auto outcome = economy::Economy::BeginTransaction(bought);
    if (outcome.isFulfilled())
        onPurchaseSucceeded.Raise(bought);
    else
        onPurchaseFailed.Raise(bought, outcome.error());
}

}  // namespace wl
