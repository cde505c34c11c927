/*
 * Slides an offer panel in and out by relative moves of hideYPos and passes its button's click to
 * RewardedAd. OnCreate lifts the panel out of view, Show lowers it by the same distance and Hide
 * lifts it again. The `shown` flag makes the two alternate, which relative moves depend on.
 */
#include "game/offers/DoubleCoinsReward.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/CurrencyText.h"
#include "game/offers/RewardedAd.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void DoubleCoinsReward::ResetStatics() { Instance = nullptr; }

void DoubleCoinsReward::OnCreate() {
    // A duplicate removes only its own component, and OnDestroy then leaves the first one's
    // Instance in place.
    if (Instance && Instance != this) {
        Destroy(*this);
        return;
    }
    Instance = this;
    rt = &RectTransform::Of(sceneObject());
    rt->SetAnchoredPositionY(rt->anchoredPosition().y + hideYPos);
    text = GetComponentInChildren<CurrencyText>(true);
    button = GetComponentInChildren<Button>(true);
}

void DoubleCoinsReward::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DoubleCoinsReward::Show() {
    // A second Show would lower the panel another hideYPos past its place.
    if (shown) return;
    shown = true;
    if (text && text->textMP) text->textMP->SetText("+0");
    if (button) button->SetInteractable(true);
    if (text) text->UpdateQuantity(0, GameManager::coinsThisRun, COUNT_SECONDS, true, "+", "", nullptr, 3, COUNT_DELAY);
    if (!rt) return;
    // Only the offer's own slide stops: the game-over panel scales every
    // part of itself in at the same time, and killing that would leave the
    // offer small.
    slide_.Kill();
    // With hideYPos at 300, a panel authored at y 100 waits at 400 and comes back down to 100.
    slide_ = UiTweens::AnchorPosY(*rt, -hideYPos, animTime).Relative().Delay(animDelay).Ease(Ease::OutBounce);
}

void DoubleCoinsReward::Hide() {
    if (!shown) return;
    shown = false;
    // Turned off at once, so the button takes no taps while sliding away.
    if (button) button->SetInteractable(false);
    if (!rt) return;
    slide_.Kill();
    slide_ = UiTweens::AnchorPosY(*rt, hideYPos, animTime).Relative();
}

void DoubleCoinsReward::OnClick() {
    AnalyticsManager::LogUI("afterLevelDoubleCoinsReward", DesignEventType::Clicked);
    RewardedAd::ShowRewardedCoinsAd();
    Hide();
}

}  // namespace wl
