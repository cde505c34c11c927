#pragma once
// Collectables on the water: touched by the boat's collector (tagged
// "CoinPickup") they play their effect; PickupCoin adds its currency to the
// run and to the wallet and floats a "+N" text.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"

namespace wl {

class AudioClip;
class RectTransform;

class Pickup : public Component {
public:
    static constexpr const char* COLLECTOR_TAG = "CoinPickup";

    const Template* collectFX = nullptr;
    std::vector<std::shared_ptr<const AudioClip>> clips;

    void OnTrigger(Collider& other) override;
    virtual SceneObject* Collect();
};

class PickupCoin : public Pickup {
public:
    static inline Ref<Transform> canvas;

    std::string currency = "coins";
    float gemChance = 0.01f;
    const Template* gemSwap = nullptr;
    Vector3 textOffset{0.0f};

    void OnCreate() override;
    SceneObject* Collect() override;
    void SwapForGem();
    // What one pickup of `currency` is worth now.
    static int AmountFor(const std::string& currency);

    WL_STATICS_RESET(PickupCoin);

private:
    // Moves the effect's "+N" onto the world canvas over the pickup and lets it drift down.
    void FloatText(RectTransform& rect);
    bool swapped_ = false;
};

}  // namespace wl
