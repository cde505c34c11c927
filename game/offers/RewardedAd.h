#pragma once
// The one controller of rewarded videos: it knows the four placements, shows
// a video for one (loading it first when needed, behind the loading fade),
// listens for the outcome while a show is under way and grants the matching
// reward. The continue after a loss is granted at once, with no video.
#include <optional>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PopupCallback.h"
#include "kit/ads/AdError.h"
#include "kit/ads/AdNetwork.h"
#include "kit/ads/AdPlacement.h"

namespace wl {

class Button;

class RewardedAd : public Component {
public:
    static inline const ads::AdPlacement continueAd{"Continue"};
    static inline const ads::AdPlacement beforeLevelCoinsAd{"Before Level Coins"};
    static inline const ads::AdPlacement rewardedCoinsAd{"Rewarded Coins"};
    static inline const ads::AdPlacement rewardedGemsAd{"Rewarded Gems"};

    // The ad network's short name in ad events.
    static constexpr const char* AD_SDK = "cards";
    static constexpr float POLL_SECONDS = 0.5f;
    // Polls after which the loading fade lifts while the routine keeps polling.
    static constexpr int POLLS_BEFORE_UNCOVER = 31;
    static constexpr float BEFORE_LEVEL_SECONDS = 300;

    static inline RewardedAd* Instance = nullptr;
    static inline std::optional<ads::AdPlacement> lastPlace;
    static inline Ref<Button> coinsBeforeLevelButton;
    static inline PopupCallback acceptRewardCallback;
    static inline PopupCallback declineRewardCallback;

    int coinRewardAmount = 100;
    int gemRewardAmount = 5;

    static int GetRewardedCoinsAmount();
    static int GetRewardedGemsAmount();

    void ShowAd(const ads::AdPlacement& placement);
    static void ShowRewardedCoinsAd();
    static void ShowRewardedGemsAd();
    // The caller has already disabled `button`.
    static void ShowCoinsBeforeLevelAd(Button* button);
    // The continue: the accept callback runs at once; `delay` and the decline
    // callback are kept for the run controller's call shape only.
    void ShowContinuePopup(PopupCallback acceptReward, PopupCallback declineRewardContinue, float delay);

    static void LoadBeforeLevelCoins();
    static void LoadRewardedCoins();
    static void LoadRewardedGems();

    static void Subscribe();
    static void Unsubscribe();
    static void RewardedAdCompletedHandler(ads::AdNetwork& client, const ads::AdPlacement& placement);
    static void RewardedAdSkippedHandler(ads::AdNetwork& client, const ads::AdPlacement& placement);
    static void RewardedAdFailedToLoadHandler(ads::AdNetwork& sender, const ads::AdError& error);
    static void RewardedAdFailedToShowHandler(ads::AdNetwork& sender, const ads::AdError& error);

    static void RewardWithCoins();
    static void RewardWithGems();
    static void RewardWithBeforeLevelCoins();

    void OnCreate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(RewardedAd);

private:
    Routine LoadAndShow(ads::AdPlacement placement);
    static void Completed(const ads::AdPlacement& placement);
    static void Cover();
    static void Uncover();
    static void LogAd(const char* action, const char* reason, const std::string& placement);
};

}  // namespace wl
