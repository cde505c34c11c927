#pragma once
// The one controller of rewarded videos: it knows the four placements, shows
// a video for one (loading it first when needed, behind the loading fade),
// listens for the outcome while a show is under way and grants the matching
// reward. The continue after a loss is granted at once, with no video.
//
// One show at a time: from the request to its one outcome the loading fade
// covers the screen and catches every touch, and another request is ignored.
// A video that is not ready within the wait gives up, as a failed load does;
// either way the screen uncovers once and the show is over. An offer asked
// for while a scene load fades out is ignored too: the load goes ahead.
#include <optional>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AnalyticsManager.h"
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
    // Polls after which a video still loading counts as failed to load (15.5 s).
    static constexpr int POLLS_BEFORE_GIVING_UP = 31;
    static constexpr float BEFORE_LEVEL_SECONDS = 300;

    static inline RewardedAd* Instance = nullptr;
    static inline std::optional<ads::AdPlacement> lastPlace;
    static inline Ref<Button> coinsBeforeLevelButton;
    static inline PopupCallback acceptRewardCallback;
    static inline PopupCallback declineRewardCallback;
    // The placement whose show is under way, if any.
    static inline std::optional<ads::AdPlacement> showing;
    // What the "Rewarded Coins" video under way pays: fixed when it was asked
    // for, so a run reset meanwhile does not change it.
    static inline std::optional<int> coinsOffered;

    int coinRewardAmount = 100;
    int gemRewardAmount = 5;

    static int GetRewardedCoinsAmount();
    static int GetRewardedGemsAmount();

    // False when ignored: a show or a scene load is under way.
    bool ShowAd(const ads::AdPlacement& placement);
    // Whether a new show would be ignored now.
    static bool Busy();
    // The "Rewarded Coins" amount if asked for now: the last run's coins, or
    // coinRewardAmount after a run without any.
    static int CoinsOfferedNow();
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
    // The show's one ending: handlers off, the screen uncovered, and the
    // offer's button back for an outcome without a reward.
    static void EndShow(bool rewarded);
    static void Cover();
    static void Uncover();
    static void LogAd(AdAction action, AdError reason, const std::string& placement);

    RoutineHandle loading_{};
};

}  // namespace wl
