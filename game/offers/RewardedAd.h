#pragma once
// The rewarded-offer controller. A run needs its continue offer, which is
// granted at once without a video.
#include <functional>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class SceneObject;

// A popup button's action; receives the popup's scene object, or null.
using PopupCallback = std::function<void(SceneObject*)>;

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
