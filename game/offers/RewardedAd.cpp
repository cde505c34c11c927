#include "game/offers/RewardedAd.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void RewardedAd::ResetStatics() {
    Instance = nullptr;
    acceptRewardCallback = nullptr;
    declineRewardCallback = nullptr;
    coinsBeforeLevelButton = nullptr;
}

void RewardedAd::OnCreate() {
    if (!Instance) Instance = this;
}

void RewardedAd::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RewardedAd::ShowCoinsBeforeLevelAd(Button* button) {
    coinsBeforeLevelButton = button;
    Log::Info("Rewarded video requested: Before Level Coins");
}

void RewardedAd::ShowContinuePopup(PopupCallback acceptReward, PopupCallback declineRewardContinue, float /*delay*/) {
    acceptRewardCallback = std::move(acceptReward);
    declineRewardCallback = std::move(declineRewardContinue);
    // The continue costs no video: it is granted as if one had been watched.
    Log::Info("Rewarded video completed: Continue");
    AnalyticsManager::LogAd("RewardReceived", "Continue");
    if (acceptRewardCallback) acceptRewardCallback(nullptr);
}

}  // namespace wl
