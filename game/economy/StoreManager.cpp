/*
 * Connects store offers to their consequences in the game. Connect subscribes the store to an
 * offer's button; from there a success runs OnTransactionSucceed, which acts on the transaction's
 * tag and then refreshes and saves the economy. A failure runs through OnTransactionFail to
 * Refused, which picks the log level, and on to TellPlayer, which shows the words built by
 * Explain. The failure steps after OnTransactionFail are static and use only their arguments and
 * the economy's state, so other purchase widgets can call them without a store.
 */
#include "game/economy/StoreManager.h"

#include "engine/base/Log.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupBuilder.h"
#include "kit/economy/Economy.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"

namespace wl {

// The boat tag is tested first, so a transaction carrying both tags counts as a boat. One with
// neither tag still reaches the refresh and the save.
void StoreManager::OnTransactionSucceed(const economy::TransactionDefinition& transaction) {
    if (transaction.HasTag(EconomyManager::TAG_BOAT)) {
        // Only the first reward item can become the chosen boat. With no reward items the current
        // choice stays.
        if (!transaction.rewards.items.empty()) PlayerTemplateManager::SetCurrent(transaction.rewards.items.front().key);
        AnalyticsManager::LogDesign("buyBoat_" + transaction.key, 1);
        if (!transaction.rewards.items.empty() && !transaction.costs.currencies.empty()) {
            const std::string& paid = transaction.costs.currencies.front().key;
            // The currency is reported by its display name, or by its key when the catalog does
            // not know it or its name is empty.
            const economy::CurrencyDefinition* currency = economy::Economy::catalog().FindCurrency(paid);
            AnalyticsManager::LogResourceFlow(ResourceFlowType::Source,
                                              currency && !currency->name.empty() ? currency->name : paid, 1, "Boat",
                                              transaction.rewards.items.front().key);
        }
    } else if (transaction.HasTag(EconomyManager::TAG_COIN_PACK)) {
        if (EconomyManager::Instance) EconomyManager::Instance->OnCoinPurchaseComplete(transaction);
    }
    // Runs after the boat choice above, so the save comes last.
    EconomyManager::UpdateBoatDatabase();
    EconomyManager::Save();
}

void StoreManager::OnTransactionFail(const economy::TransactionDefinition& transaction, const std::string& error) {
    AnalyticsManager::LogErrorEvent("Purchase of " + transaction.key + " failed: " + error);
    Refused("Purchase of " + transaction.key + " failed: " + error, transaction, error);
}

namespace {

// The first price the wallet cannot pay, or null.
const economy::Exchange* Shortfall(const economy::TransactionDefinition& transaction) {
    // Null here means "no known shortfall", so callers fall back to the economy's own error text.
    if (!EconomyManager::isInit()) return nullptr;
    // Prices are tried in their listed order and a balance equal to the price is enough. When
    // several are short, only the first is explained.
    for (const economy::Exchange& cost : transaction.costs.currencies)
        if (EconomyManager::GetBalance(cost.key) < cost.amount) return &cost;
    return nullptr;
}

}  // namespace

// With a price of 250 Coins and a balance of 180, the title is "Not enough Coins" and the text
// ends "You need 70 more Coins." With a balance of 249 it ends "1 more Coin." A transaction
// without a name is called "That".
std::pair<std::string, std::string> StoreManager::Explain(const economy::TransactionDefinition& transaction,
                                                          const std::string& error) {
    const std::string what = transaction.name.empty() ? std::string("That") : transaction.name;
    if (const economy::Exchange* cost = Shortfall(transaction)) {
        const economy::CurrencyDefinition* currency = economy::Economy::catalog().FindCurrency(cost->key);
        const std::string name = currency && !currency->name.empty() ? currency->name : cost->key;
        // At least 1, because Shortfall returns a cost only when the balance is below it.
        const std::int64_t missing = cost->amount - EconomyManager::GetBalance(cost->key);
        // One more of "Coins" is one more Coin.
        const std::string missingName =
            missing == 1 && name.size() > 1 && name.back() == 's' ? name.substr(0, name.size() - 1) : name;
        return {"Not enough " + name, what + " costs " + std::to_string(cost->amount) + " " + name + ". You need " +
                                          std::to_string(missing) + " more " + missingName + "."};
    }
    return {"Not bought", what + " could not be bought: " + error};
}

void StoreManager::Refused(const std::string& line, const economy::TransactionDefinition& transaction,
                           const std::string& error) {
    // The wallet decides the log level, not the error text, by the same test that Explain uses for
    // its wording.
    if (Shortfall(transaction))
        Log::Info(line);
    else
        Log::Error(line);
    TellPlayer(transaction, error);
}

void StoreManager::TellPlayer(const economy::TransactionDefinition& transaction, const std::string& error) {
    const auto [title, text] = Explain(transaction, error);
    PopupBuilder popup;
    popup.title = title;
    popup.text = text;
    popup.showConfirmButton = true;
    popup.showDeclineButton = false;
    popup.Show();
}

// Call once per offer: each call adds another pair of connections. The handlers capture this
// store, so they must not outlive connections_.
void StoreManager::Connect(economy::StoreItem& offer) {
    economy::PurchaseButton* button = offer.purchaseButton();
    if (!button) return;
    connections_.push_back(button->onPurchaseSucceeded.Connect(
        [this](const economy::TransactionDefinition& t) { OnTransactionSucceed(t); }));
    connections_.push_back(button->onPurchaseFailed.Connect(
        [this](const economy::TransactionDefinition& t, const std::string& error) { OnTransactionFail(t, error); }));
}

}  // namespace wl
