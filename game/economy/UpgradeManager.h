#pragma once
// Upgrade levels and the per-pickup amounts they give. Levels come from the
// owned level items of the economy; with none owned a pickup is worth one.
#include <array>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"

namespace wl {

class UpgradeManager {
public:
    static constexpr const char* UPGRADE_NAME_PICKUP_COINS_INVENTORY = "coinPickup";
    static constexpr const char* UPGRADE_NAME_PICKUP_GEMS_INVENTORY = "gemPickup";
    static constexpr int NUM_PICKUP_COIN_UPGRADES = 6;
    static constexpr int NUM_PICKUP_GEM_UPGRADES = 6;
    static constexpr std::array<int, 7> COIN_LEVELS{1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<int, 7> GEM_LEVELS{1, 2, 3, 4, 5, 6, 7};

    static inline int LevelCoinsPerPickup = 0;
    static inline int LevelGemsPerPickup = 0;
    static inline int CoinsPerPickup = 1;
    static inline int GemsPerPickup = 1;
    static inline int BaseCoinsPerPickup = 1;
    static inline float CoinsPerPickupMultiplier = 1.0f;
    static inline float CoinScoreMultiplier = 2.0f;

    static inline Event<> OnUpdateUpgrades;
    static inline Event<> OnChangePickupUpgrade;

    static void ResetUpgrades();
    static float GetCoinsPerPickupMultiplier() { return CoinsPerPickupMultiplier; }
    static void SetCoinsPerPickupMultiplier(float x);

    WL_STATICS_RESET(UpgradeManager);
};

}  // namespace wl
