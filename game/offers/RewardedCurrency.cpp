/*
 * Labels a store button with what its video pays and, on a click, asks RewardedAd for the show of
 * the same currency.
 */
#include "game/offers/RewardedCurrency.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/offers/RewardedAd.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void RewardedCurrency::OnStart() {
    const int amount = type == RewardedCurrencyType::Gems ? RewardedAd::GetRewardedGemsAmount()
                                                          : RewardedAd::GetRewardedCoinsAmount();
    if (amtText) amtText->SetText(std::to_string(amount));
}

void RewardedCurrency::OnClick() {
    if (type == RewardedCurrencyType::Gems) {
        RewardedAd::ShowRewardedGemsAd();
        // Logged even when the request is ignored because another show is under way: the call
        // reports nothing back.
        AnalyticsManager::LogUI("storeRewardWithGemsAd", DesignEventType::Clicked);
    } else {
        RewardedAd::ShowRewardedCoinsAd();
        AnalyticsManager::LogUI("storeRewardWithCoinsAd", DesignEventType::Clicked);
    }
}

}  // namespace wl
