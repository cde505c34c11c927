#include "game/economy/UpgradeManager.h"

#include <string>

#include "game/economy/EconomyManager.h"

namespace wl {

void UpgradeManager::ResetStatics() {
    LevelCoinsPerPickup = 0;
    LevelGemsPerPickup = 0;
    CoinsPerPickup = 1;
    GemsPerPickup = 1;
    BaseCoinsPerPickup = 1;
    CoinsPerPickupMultiplier = 1.0f;
    CoinScoreMultiplier = 2.0f;
    OnUpdateUpgrades.Clear();
    OnChangePickupUpgrade.Clear();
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

}  // namespace wl
