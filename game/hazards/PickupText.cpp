#include "game/hazards/PickupText.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/OptionsManager.h"

namespace wl {

void PickupText::OnStart() {
    if (OptionsManager::zenMode) {
        Destroy(sceneObject());
        return;
    }
    originalPosY = transform().localPosition().y;
    const int amount = textType == PickupTextType::Coin ? UpgradeManager::CoinsPerPickup : UpgradeManager::GemsPerPickup;
    std::string shown = std::to_string(amount);
    shown.insert(shown.begin(), '+');  // GCC 12 misreports "+" + string as overlapping
    text = std::move(shown);
    Vector3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, originalPosY - 15, p.z});
    Vector3 s = transform().localScale();
    transform().SetLocalScale({s.x, 0, s.z});
    Tweens::LocalMoveY(transform(), originalPosY, 0.7f).Ease(Ease::OutElastic);
    Tweens::ScaleY(transform(), 1, 0.8f).Ease(Ease::OutBounce);
    Tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.6f)
        .Delay(1)
        .Ease(Ease::InOutBounce)
        .SetTarget(this);
}

}  // namespace wl
