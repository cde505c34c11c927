#include "game/hazards/Pickup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/replay/RunReplay.h"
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

// A world point in the space the rect's anchored position lives in.
Vector2 ParentLocal(RectTransform& rect, const Vector3& world) {
    Canvas* canvas = rect.canvas();
    const Vector3 drawing = canvas ? canvas->transform().InverseTransformPoint(world) : world;
    RectTransform* parent = rect.parentRect();
    return parent ? Vector2(parent->inverseMatrix() * Vector3(drawing.x, drawing.y, 1)) : Vector2(drawing);
}
}  // namespace

void Pickup::OnTrigger(Collider& other) {
    // A wreck drifting on after the game over, or a boat between runs, collects nothing.
    if (!GameManager::Instance || !GameManager::Instance->playing) return;
    if (other.CompareTag(COLLECTOR_TAG)) Collect();
}

SceneObject* Pickup::Collect() {
    if (!collectFX) return nullptr;
    Transform* parent = transform().parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    SceneObject& fx = Instantiate(*collectFX, transform().position(), Quaternion::identity(), grandparent);
    if (AudioManager::_sfxVolume > 0 && !clips.empty()) {
        if (auto* source = fx.GetComponent<AudioSource>())
            // One clip draws nothing from the game's random stream, so runs stay as they were.
            source->PlayOneShot(clips.size() == 1 ? clips.front()
                                                  : clips[static_cast<std::size_t>(
                                                        Random::Range(0, static_cast<int>(clips.size())))]);
    }
    return &fx;
}

void PickupCoin::ResetStatics() { canvas = nullptr; }

void PickupCoin::OnCreate() {
    if (RunRandom::stream.Value() < gemChance) SwapForGem();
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

void PickupCoin::FloatText(RectTransform& rect) {
    Destroy(rect.sceneObject(), TEXT_LIFETIME);
    if (!canvas) return;  // off any canvas the text would never be drawn
    rect.transform().SetParent(canvas.get(), true);
    // Canvas rects place themselves by their anchors: the world point becomes
    // an anchored position under the canvas.
    const Vector3 at = transform().position() + textOffset;
    const Vector2 local = ParentLocal(rect, at);
    rect.SetAnchoredPosition(rect.anchoredPosition() + local - rect.localPositionInParent());
    const float drift = ParentLocal(rect, at + Vector3(0, TEXT_DRIFT, 0)).y - local.y;
    PickupText::ShiftY(rect, drift, TEXT_LIFETIME).Ease(Ease::InSine);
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
    if (fx)
        if (auto* picture = fx->GetComponentInChildren<Image>(true)) FloatText(picture->rectTransform());
    Destroy(sceneObject());
    return fx;
}

}  // namespace wl
