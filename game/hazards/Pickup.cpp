#include "game/hazards/Pickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/hazards/MoveAlongPath.h"
#include "game/hazards/PickupText.h"
#include "game/run/GameManager.h"
#include "game/scenery/WorldCanvas.h"

namespace wl {
namespace {
constexpr float TEXT_DRIFT = -10;
constexpr float TEXT_LIFETIME = 2;
}  // namespace

void Pickup::OnTrigger(Collider& other) {
    if (other.CompareTag(COLLECTOR_TAG)) Collect();
}

SceneObject* Pickup::Collect() {
    if (!collectFX) return nullptr;
    Transform* parent = transform().parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    SceneObject& fx = Instantiate(*collectFX, transform().position(), Quaternion::identity(), grandparent);
    if (AudioManager::_sfxVolume > 0 && !clips.empty()) {
        if (auto* source = fx.GetComponent<AudioSource>())
            source->PlayOneShot(clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
    }
    return &fx;
}

void PickupCoin::ResetStatics() { canvas = nullptr; }

void PickupCoin::OnCreate() {
    if (Random::Value() < gemChance) SwapForGem();
    if (!canvas && WorldCanvas::Instance) canvas = &WorldCanvas::Instance->transform();
}

void PickupCoin::SwapForGem() {
    if (!gemSwap || swapped_) return;
    swapped_ = true;
    SceneObject& gem = Instantiate(*gemSwap, transform().position(), transform().rotation(), transform().parent());
    auto* mine = GetComponent<MoveAlongPath>();
    if (auto* mover = gem.GetComponent<MoveAlongPath>(); mover && mine) mover->path = mine->path;
    Destroy(sceneObject());
}

int PickupCoin::AmountFor(const std::string& currency) {
    if (currency == "coins") return UpgradeManager::CoinsPerPickup;
    if (currency == "gems") return UpgradeManager::GemsPerPickup;
    return 1;
}

SceneObject* PickupCoin::Collect() {
    if (sceneObject().destroying()) return nullptr;  // a second touch in the same step
    const int amount = AmountFor(currency);
    GameManager::coinsThisRun += amount;
    EconomyManager::AddBalance(currency, amount);
    SceneObject* fx = Pickup::Collect();
    if (fx) {
        if (auto* text = fx->GetComponentInChildren<PickupText>(true)) {
            Transform& t = text->transform();
            if (canvas) t.SetParent(canvas.get(), true);
            t.SetPosition(transform().position() + textOffset);
            Tweens::MoveY(t, TEXT_DRIFT, TEXT_LIFETIME).Relative().Ease(Ease::InSine);
            Destroy(t.sceneObject(), TEXT_LIFETIME);
        }
    }
    Destroy(sceneObject());
    return fx;
}

}  // namespace wl
