/*
 * Animates a "+N" label with several tweens at once. OnStart fills in the amount, drops and
 * flattens the label, then springs it back and fades it. ShiftY moves by differences, so the
 * pickup's drift can run on the same rect.
 */
#include "game/hazards/PickupText.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/OptionsManager.h"

namespace wl {

Tween PickupText::ShiftY(RectTransform& rect, float by, float duration) {
    RectTransform* r = &rect;
    // Each tween remembers its own last value and adds only the change: going from 3 to 5 adds 2,
    // wherever the rect is by then.
    return Tweens::Float(
               [r, last = 0.0f](float v) mutable {
                   r->SetAnchoredPositionY(r->anchoredPosition().y + (v - last));
                   last = v;
               },
               0, by, duration)
        .SetTarget(r);
}

void PickupText::OnStart() {
    if (OptionsManager::zenMode) {
        Destroy(sceneObject());
        return;
    }
    RectTransform& rect = RectTransform::Of(sceneObject());
    tmp = GetComponentInChildren<Text>(true);
    originalPosY = rect.anchoredPosition().y;
    const int amount = textType == PickupTextType::Coin ? UpgradeManager::CoinsPerPickup : UpgradeManager::GemsPerPickup;
    std::string shown = std::to_string(amount);
    shown.insert(shown.begin(), '+');  // GCC 12 misreports "+" + string as overlapping
    if (tmp) tmp->SetText(std::move(shown));

    // Starting 15 lower lets the shift of 15 end at the original height.
    rect.SetAnchoredPositionY(originalPosY - POP_DROP);
    const Vector3 s = transform().localScale();
    transform().SetLocalScale({s.x, 0, s.z});
    ShiftY(rect, POP_DROP, 0.7f).Ease(Ease::OutElastic);
    UiTweens::ScaleY(rect, 1, 0.8f).Ease(Ease::OutBounce);
    // The fade ends 1.6 seconds in, before PickupCoin destroys the label at 2.
    if (tmp) UiTweens::Fade(*tmp, 0, 0.6f).Delay(1).Ease(Ease::InOutBounce);
}

}  // namespace wl
