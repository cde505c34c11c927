/*
 * Switches the widget between its idle and running looks. A run begins either in OnCreate, from
 * time the UpgradeManager still holds, or through its OnUpdateTempUpgrades event; both call
 * ActiveUI and start the CountDown routine. CountDown redraws the time once a second and finishes
 * with InactiveUI, which stops the endless tweens and restores the idle look. The getter in field
 * ties the widget to its upgrade, so it has to be set before the lookup or any event.
 */
#include "game/economy/TemporaryUpgrade.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/offers/RewardedAd.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void TemporaryUpgrade::OnCreate() {
    if (type == TempUpgradeType::CoinsMultiplier) {
        field = &UpgradeManager::GetCoinsPerPickupMultiplier;
        if (upgradeLabel) upgradeLabel->SetText(COINS_CAPTION);
    }
    if (timePanel) timePanel->transform().SetLocalScale({0, 1, 1});
    if (percentImage) percentImage->SetFillAmount(0);
    if (iconGroup) iconGroup->SetAlpha(IDLE_ICON_ALPHA);

    auto entry = UpgradeManager::upgradeTimeLeft.find(field);
    if (entry != UpgradeManager::upgradeTimeLeft.end() && entry->second.first > 0) {
        const float left = entry->second.first;
        // The stored total is passed on so the fill resumes in proportion: 120 seconds left of 300
        // starts at 0.4, not at full.
        StartCountDown(left, entry->second.second);
        ActiveUI();
        if (Button* offer = GetComponentInChildren<Button>(true)) {
            offer->SetInteractable(false);
            Ref<Button> again = offer;
            // The tween's value is ignored; it serves as a timer that enables the button when the
            // remaining time is over. The Ref is checked because the button may be gone by then.
            Tweens::Float([](float) {}, 0, 1, left).SetTarget(this).OnComplete([again] {
                if (again) again->SetInteractable(true);
            });
        }
    }
    // ActiveUI has set isActive if an upgrade is running, so the video hint opens only for an idle
    // widget.
    if (!isActive && doVideoAnim) DoVideoAnimOpen();
}

void TemporaryUpgrade::OnEnable() { UpgradeManager::OnUpdateTempUpgrades.Add(this, &TemporaryUpgrade::OnUpdateTempUpgrades); }

void TemporaryUpgrade::OnDisable() {
    UpgradeManager::OnUpdateTempUpgrades.Remove(this, &TemporaryUpgrade::OnUpdateTempUpgrades);
}

void TemporaryUpgrade::OnClick(Button& button) {
    button.SetInteractable(false);
    if (type == TempUpgradeType::CoinsMultiplier) {
        RewardedAd::ShowCoinsBeforeLevelAd(&button);
        AnalyticsManager::LogUI("mainMenuRewardedAdCoinsMultiplier", DesignEventType::Clicked);
    }
}

void TemporaryUpgrade::OnUpdateTempUpgrades(UpgradeManager::Getter getter, UpgradeManager::Setter, float,
                                            float time) {
    // The event is shared by all temporary upgrades; the getter tells which one began.
    if (getter != field) return;
    ActiveUI();
    StartCountDown(time, -1);
}

void TemporaryUpgrade::StartCountDown(float timeLeft, float total) {
    // A new start replaces the running countdown, otherwise two routines would write the label and
    // the first to finish would turn the widget idle.
    StopRoutine(countDown_);
    countDown_ = StartRoutine(CountDown(timeLeft, total));
}

Routine TemporaryUpgrade::CountDown(float timeLeft, float total) {
    totalTime = total >= 0 ? total : timeLeft;
    // Ticks fall whole seconds after the start, so the widget keeps pace with
    // the upgrade manager's countdown however late a frame wakes it.
    double nextTick = Time::time;
    // Started at 10.0, ticks are due at 11.0 and 12.0; if a frame wakes the routine at 11.03, the
    // next wait is 0.97 seconds. A fraction takes a full tick: 2.5 shows 00:02, 00:01, 00:00.
    while (timeLeft > 0) {
        UpdateUI(timeLeft);
        timeLeft -= 1;
        nextTick += 1;
        co_await WaitForSeconds{static_cast<float>(nextTick - Time::time)};
    }
    InactiveUI();
}

void TemporaryUpgrade::UpdateUI(float timeLeft) {
    const int seconds = static_cast<int>(timeLeft);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    if (timeLabel) timeLabel->SetText(text);
    // With 125 of 300 seconds left the label reads 02:05 and the fill heads for about 0.42. The
    // one-second tween lasts as long as a tick, so the bar drains smoothly. The check on totalTime
    // prevents a division by zero.
    if (percentImage && totalTime > 0) UiTweens::FillAmount(*percentImage, timeLeft / totalTime, 1);
}

void TemporaryUpgrade::ActiveUI() {
    isActive = true;
    if (iconGroup) UiTweens::Fade(*iconGroup, 1, 0.5f);
    // The time shows only briefly: the label slides in by 1.0 second and starts back at 3.45,
    // while the panel starts closing at 3.5. Both finish at 4.5.
    if (timeLabel) {
        RectTransform& text = timeLabel->rectTransform();
        text.SetAnchoredPositionX(202);
        UiTweens::AnchorPosX(text, -20, 0.85f).Ease(Ease::OutBack).Delay(0.15f);
        UiTweens::Scale(text, 1.0f, 5);
        UiTweens::AnchorPosX(text, 202, 1.05f).Ease(Ease::OutBack).Delay(3.45f);
    }
    if (timePanel) {
        UiTweens::ScaleX(*timePanel, 1, 1).Ease(Ease::OutBack);
        UiTweens::ScaleX(*timePanel, 0, 1).Delay(3.5f);
    }
    // These pulses have no end of their own; InactiveUI has to kill them.
    UiTweens::Scale(RectTransform::Of(sceneObject()), 1.05f, 1).Loops(Tween::ENDLESS, LoopType::Yoyo);
    if (upgradeLabel) UiTweens::Scale(upgradeLabel->rectTransform(), 1.08f, 0.8f).Loops(Tween::ENDLESS, LoopType::Yoyo);
    if (doVideoAnim) DoVideoAnimClose();
}

void TemporaryUpgrade::InactiveUI() {
    isActive = false;
    // The pulses stop where they are.
    RectTransform& own = RectTransform::Of(sceneObject());
    // Tweens are killed by target, so the transform and the rect transform are both named. This
    // comes before Hide, whose slide moves the same object.
    Tweens::Kill(&own.transform());
    Tweens::Kill(&own);
    if (upgradeLabel) UiTweens::Kill(upgradeLabel->rectTransform());
    if (timePanel) UiTweens::ScaleX(*timePanel, 0, 1);
    if (percentImage) {
        // A fill tween still running would overwrite the zero set next; the icon's fade below is
        // killed for the same reason.
        Tweens::Kill(percentImage.get());
        percentImage->SetFillAmount(0);
    }
    // The widget leaves the bar only during a run; otherwise it stays as an idle offer.
    if (GameManager::Instance && GameManager::Instance->playing) Hide();
    if (iconGroup) {
        Tweens::Kill(iconGroup.get());
        iconGroup->SetAlpha(IDLE_ICON_ALPHA);
    }
    if (doVideoAnim) DoVideoAnimOpen();
}

void TemporaryUpgrade::DoVideoAnimOpen() {
    if (!videoRT) return;
    RectTransform& rt = *videoRT;
    rt.SetAnchoredPosition({-30, -140});
    UiTweens::AnchorPos(rt, {0, 0}, 1);
    // Starts at 25 degrees as well: the hint tips over when the delay ends.
    Ref<RectTransform> hint = videoRT;
    Tweens::Float(
        [hint](float) {
            if (hint) hint->transform().SetLocalEulerAngles({0, 0, 25});
        },
        0, 1, 0.6f)
        .Ease(Ease::OutElastic)
        .Delay(0.5f)
        .SetTarget(&rt);
    // The delay of 1.1 seconds lets the tilt finish first: 0.5 delay plus 0.6 duration.
    UiTweens::Scale(rt, 1.1f, 1).Ease(Ease::OutBounce).Loops(Tween::ENDLESS, LoopType::Yoyo).Delay(1.1f);
}

void TemporaryUpgrade::DoVideoAnimClose() {
    if (!videoRT) return;
    RectTransform& rt = *videoRT;
    // Ends the endless pulse and any opening tween still pending before the hint moves back to
    // where DoVideoAnimOpen starts it.
    UiTweens::Kill(rt);
    UiTweens::AnchorPosX(rt, -30, 0.6f);
    UiTweens::AnchorPosY(rt, -140, 0.6f);
    UiTweens::Rotate(rt, -55, 0.7f);
}

// The move is relative, 500 from wherever the widget stands, so a second call shifts it further.
// The layout ignores the widget only after the slide, so the gap closes once it is out.
void TemporaryUpgrade::Hide() {
    Ref<TemporaryUpgrade> self = this;
    UiTweens::AnchorPosX(RectTransform::Of(sceneObject()), 500, 1).Relative().OnComplete([self] {
        if (!self) return;
        auto* layout = self->GetComponent<LayoutElement>();
        (layout ? *layout : self->sceneObject().AddComponent<LayoutElement>()).SetIgnoreLayout(true);
    });
}

// Slides to the absolute position 0, however far Hide moved it, and rejoins the layout on arrival.
// Without a LayoutElement there is nothing to undo.
void TemporaryUpgrade::Show() {
    Ref<TemporaryUpgrade> self = this;
    UiTweens::AnchorPosX(RectTransform::Of(sceneObject()), 0, 1).OnComplete([self] {
        if (!self) return;
        if (auto* layout = self->GetComponent<LayoutElement>()) layout->SetIgnoreLayout(false);
    });
}

}  // namespace wl
