#include "game/economy/StoreManager.h"

#include "engine/base/Log.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/economy/StoreItemView.h"
#include "game/services/AnalyticsManager.h"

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

void StoreManager::Connect(StoreItemView& offer) {
    offer.onPurchaseSucceeded.Add(this, &StoreManager::OnTransactionSucceed);
    offer.onPurchaseFailed.Add(this, &StoreManager::OnTransactionFail);
}

}  // namespace wl
