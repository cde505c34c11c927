#pragma once
// The rewarded-offer controller. A run needs its continue offer, which is
// granted at once without a video.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "game/ui/PopupCallback.h"

namespace wl {

class RewardedAd : public Component {
public:
    static inline RewardedAd* Instance = nullptr;
    static inline PopupCallback acceptRewardCallback;
    static inline PopupCallback declineRewardCallback;

    void OnCreate() override;
    void OnDestroy() override;

    void ShowContinuePopup(PopupCallback acceptReward, PopupCallback declineRewardContinue, float delay);

    WL_STATICS_RESET(RewardedAd);
};

}  // namespace wl
