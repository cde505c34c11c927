#pragma once
// The rewarded-offer controller. A run needs its continue offer, which is
// granted at once without a video.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PopupCallback.h"

namespace wl {

class Button;

class RewardedAd : public Component {
public:
    static inline RewardedAd* Instance = nullptr;
    static inline PopupCallback acceptRewardCallback;
    static inline PopupCallback declineRewardCallback;
    // The button that asked for the last "Before Level Coins" video.
    static inline Ref<Button> coinsBeforeLevelButton;

    void OnCreate() override;
    void OnDestroy() override;

    // Remembers the (already disabled) button and shows the temporary coins
    // offer's video. Until the video service is in, no video is shown.
    static void ShowCoinsBeforeLevelAd(Button* button);
    void ShowContinuePopup(PopupCallback acceptReward, PopupCallback declineRewardContinue, float delay);

    WL_STATICS_RESET(RewardedAd);
};

}  // namespace wl
