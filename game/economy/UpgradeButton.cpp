/*
 * Starts one economy transaction per press and watches it to its end. SetTransactionKey has to
 * bind a catalog entry first, since OnClick refuses to run without one. The press then hands over
 * to a routine that polls the deferred result and, on failure, logs the error and passes it to
 * StoreManager for the player.
 */
#include "game/economy/UpgradeButton.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/StoreManager.h"
#include "game/services/AnalyticsManager.h"
#include "kit/economy/Economy.h"
#include "kit/economy/PurchaseButton.h"

namespace wl {

void UpgradeButton::OnCreate() {
    purchaseButton = GetComponent<economy::PurchaseButton>();
    button = GetComponent<Button>();
}

void UpgradeButton::SetTransactionKey(const std::string& key) {
    if (purchaseButton) purchaseButton->transactionKey = key;
    // A missing catalog and an unknown key both end as a null transaction, which OnClick checks
    // before it dereferences anything.
    transaction = EconomyManager::catalog ? EconomyManager::catalog->FindTransaction(key) : nullptr;
    if (!transaction) Log::Error("No upgrade transaction " + key);
}

void UpgradeButton::OnClick() {
    if (!transaction) {
        Log::Error("An upgrade button was pressed without a transaction");
        return;
    }
    StartRoutine(InitiateTransaction(transaction));
    AnalyticsManager::LogUI("upgradePurchaseButton_" + transaction->name, DesignEventType::Clicked);
}

Routine UpgradeButton::InitiateTransaction(const economy::TransactionDefinition* t) {
    // A copy: the catalog may be loaded again while the purchase is under way.
    const economy::TransactionDefinition bought = *t;
    // The result is polled once a frame, so nothing below the loop runs before the purchase is
    // settled.
    economy::Deferred<economy::TransactionResult> result = economy::Economy::BeginTransaction(bought);
    while (!result.isDone()) co_await NextFrame{};
    // A fulfilled purchase is the economy's to announce; the rows listen for it.
    if (!result.isFulfilled()) {
        Log::Exception(result.error());
        StoreManager::TellPlayer(bought, result.error());
    }
}

void UpgradeButton::EnableButton() {
    if (button) button->SetInteractable(true);
}

void UpgradeButton::DisableButton() {
    if (button) button->SetInteractable(false);
}

}  // namespace wl
