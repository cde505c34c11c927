#include "game/economy/UpgradeManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyManager.h"

namespace wl {

void UpgradeManager::ResetStatics() {
    Instance = nullptr;
    LevelCoinsPerPickup = 0;
    LevelGemsPerPickup = 0;
    CoinsPerPickup = 1;
    GemsPerPickup = 1;
    BaseCoinsPerPickup = 1;
    CoinsPerPickupMultiplier = 1.0f;
    CoinScoreMultiplier = 2.0f;
    OnUpdateUpgrades.Clear();
    OnUpdateTempUpgrades.Clear();
    OnChangePickupUpgrade.Clear();
    upgradeTimeLeft.clear();
}

void UpgradeManager::ResetUpgrades() {
    // Upwards and overwriting: the highest owned level wins, whatever gaps lie below.
    for (int n = 1; n <= NUM_PICKUP_COIN_UPGRADES; ++n) {
        if (!EconomyManager::IsItemOwned(UPGRADE_NAME_PICKUP_COINS_INVENTORY + std::to_string(n))) continue;
        LevelCoinsPerPickup = n;
        BaseCoinsPerPickup = COIN_LEVELS[static_cast<std::size_t>(n)];
        CoinsPerPickup = static_cast<int>(static_cast<float>(BaseCoinsPerPickup) * CoinsPerPickupMultiplier);
    }
    for (int n = 1; n <= NUM_PICKUP_GEM_UPGRADES; ++n) {
        if (!EconomyManager::IsItemOwned(UPGRADE_NAME_PICKUP_GEMS_INVENTORY + std::to_string(n))) continue;
        LevelGemsPerPickup = n;
        GemsPerPickup = GEM_LEVELS[static_cast<std::size_t>(n)];
    }
    OnUpdateUpgrades.Raise();
    EconomyManager::Save();
}

void UpgradeManager::SetCoinsPerPickupMultiplier(float x) {
    CoinsPerPickupMultiplier = x < 1.0f ? 1.0f : x;
    CoinsPerPickup = static_cast<int>(static_cast<float>(BaseCoinsPerPickup) * CoinsPerPickupMultiplier);
    OnChangePickupUpgrade.Raise();
}

void UpgradeManager::BeginTemporary(Getter getter, Setter setter, float boost, float time) {
    if (!Instance) {
        Log::Error("A temporary upgrade began without an UpgradeManager");
        return;
    }
    Instance->BeginTemporaryInternal(getter, setter, boost, time);
    Instance->StartRoutine(Instance->EndUpgradeAfterTime(getter, setter, boost, time));
    OnUpdateTempUpgrades.Raise(getter, setter, boost, time);
}

void UpgradeManager::BeginTemporaryInternal(Getter getter, Setter setter, float boost, float) {
    Tween::To(getter, setter, getter() + boost, 0);
}

Routine UpgradeManager::EndUpgradeAfterTime(Getter getter, Setter setter, float boost, float time) {
    upgradeTimeLeft[getter] = {time, time};
    // Ticks are due whole seconds after the start, so a wait that wakes a
    // frame late makes the next one shorter instead of the upgrade longer.
    double nextTick = Time::time;
    while (true) {
        const float left = upgradeTimeLeft[getter].first;
        if (left <= 0) break;
        upgradeTimeLeft[getter] = {left - 1, time};
        nextTick += 1;
        co_await WaitForSeconds{static_cast<float>(nextTick - Time::time)};
    }
    upgradeTimeLeft[getter] = {0, time};
    EndTemporaryInternal(getter, setter, boost, time);
}

void UpgradeManager::EndTemporaryInternal(Getter getter, Setter setter, float boost, float) {
    Tween::To(getter, setter, getter() - boost, 0);
}

void UpgradeManager::OnCreate() {
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
}

void UpgradeManager::OnStart() {
    if (Instance == this) ResetUpgrades();
}

void UpgradeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace wl
