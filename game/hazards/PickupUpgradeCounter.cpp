/*
 * Keeps a badge at zero scale and a hidden rotation until a run starts, then turns and scales it
 * to its stored pose. UpdateText serves the first fill, the run start and upgrade changes alike,
 * reading the current amount each time. The event subscriptions last only while the component is
 * enabled.
 */
#include "game/hazards/PickupUpgradeCounter.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/UpgradeManager.h"
#include "game/run/GameManager.h"
#include "game/ui/OptionsManager.h"

namespace wl {

void PickupUpgradeCounter::OnCreate() {
    tmp = GetComponentInChildren<Text>(true);
    rect = &RectTransform::Of(sceneObject());
    // The authored rotation must be read before the hiding one replaces it, since OnStartGame
    // turns back to it.
    finalRotation = transform().rotation();
    transform().SetRotation(Quaternion::Euler(hideRot));
    transform().SetLocalScale(Vector3(0.0f));
}

void PickupUpgradeCounter::OnEnable() {
    GameManager::OnStartGame.Add(this, &PickupUpgradeCounter::OnStartGame);
    UpgradeManager::OnChangePickupUpgrade.Add(this, &PickupUpgradeCounter::OnChangePickupUpgrade);
}

void PickupUpgradeCounter::OnDisable() {
    // Matches the adds in OnEnable, so a disabled badge gets no calls.
    GameManager::OnStartGame.Remove(this, &PickupUpgradeCounter::OnStartGame);
    UpgradeManager::OnChangePickupUpgrade.Remove(this, &PickupUpgradeCounter::OnChangePickupUpgrade);
}

void PickupUpgradeCounter::UpdateText() {
    if (!tmp) return;
    RectTransform& textRect = RectTransform::Of(tmp->sceneObject());
    // The text swells from 0 to 0.4 seconds, holds, then shrinks back from 0.7 to 1.1.
    UiTweens::Scale(textRect, 1.3f, 0.4f).Ease(Ease::OutElastic);
    UiTweens::Scale(textRect, 1.0f, 0.4f).Delay(0.7f).Ease(Ease::OutBounce);
    const int amount = textType == PickupTextType::Coin ? UpgradeManager::CoinsPerPickup : UpgradeManager::GemsPerPickup;
    std::string shown = std::to_string(amount);
    shown.insert(shown.begin(), '+');
    tmp->SetText(std::move(shown));
}

void PickupUpgradeCounter::OnStartGame() {
    // In zen mode nothing here scales the badge up.
    if (OptionsManager::zenMode || !rect) return;
    UpdateText();
    Tweens::RotateQuaternion(rect->transform(), finalRotation, 1).Delay(1).Ease(Ease::OutElastic).SetTarget(rect.get());
    UiTweens::Scale(*rect, 1.0f, 0.65f).Delay(1);
}

}  // namespace wl
