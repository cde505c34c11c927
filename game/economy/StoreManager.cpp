#include "game/economy/StoreManager.h"

#include "engine/base/Log.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/services/AnalyticsManager.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"

namespace wl {

void StoreManager::OnTransactionSucceed(const economy::TransactionDefinition& transaction) {
    if (transaction.HasTag(EconomyManager::TAG_BOAT)) {
        if (!transaction.rewards.items.empty()) PlayerTemplateManager::SetCurrent(transaction.rewards.items.front().key);
        AnalyticsManager::LogDesign("buyBoat_" + transaction.key, 1);
    } else if (transaction.HasTag(EconomyManager::TAG_COIN_PACK)) {
        if (EconomyManager::Instance) EconomyManager::Instance->OnCoinPurchaseComplete(transaction);
    }
    EconomyManager::UpdateBoatDatabase();
    EconomyManager::Save();
}

void StoreManager::OnTransactionFail(const economy::TransactionDefinition& transaction, const std::string& error) {
    Log::Error("Purchase of " + transaction.key + " failed: " + error);
}

void StoreManager::Connect(economy::StoreItem& offer) {
    economy::PurchaseButton* button = offer.purchaseButton();
    if (!button) return;
    connections_.push_back(button->onPurchaseSucceeded.Connect(
        [this](const economy::TransactionDefinition& t) { OnTransactionSucceed(t); }));
    connections_.push_back(button->onPurchaseFailed.Connect(
        [this](const economy::TransactionDefinition& t, const std::string& error) { OnTransactionFail(t, error); }));
}

}  // namespace wl
