#pragma once
// Upgrade levels and the per-pickup amounts they give. Levels come from the
// owned level items of the economy; with none owned a pickup is worth one.
// Temporary upgrades (the rewarded x2 coins) add a boost to a quantity for a
// while; their timers belong to the one live instance, which survives scene
// loads, so a countdown neither stops nor restarts when the scene changes.
// The coins upgrade also survives a restart: its time left is kept in the
// preferences with the calendar time it was noted at, and the next game goes
// on with what is left after the time it was closed. The calendar clock can
// jump: one set back counts the closed time as none (the countdown goes on
// in game time, so it never freezes, and never gets more than it had), one
// set forward ends the upgrade; nothing is paid twice, and no time left is
// ever negative.
#include <array>
#include <map>
#include <utility>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

enum class UpgradeType { CoinsPerPickup = 0, GemsPerPickup = 1 };

class UpgradeManager : public Component {
public:
    // A temporarily upgraded quantity, known by its getter.
    using Getter = float (*)();
    using Setter = void (*)(float);

    static constexpr const char* UPGRADE_NAME_PICKUP_COINS_INVENTORY = "coinPickup";
    static constexpr const char* UPGRADE_NAME_PICKUP_COINS_TRANSACTION = "coinsPerPickupLevel";
    static constexpr const char* UPGRADE_NAME_PICKUP_GEMS_INVENTORY = "gemPickup";
    static constexpr const char* UPGRADE_NAME_PICKUP_GEMS_TRANSACTION = "gemsPerPickupLevel";
    static constexpr const char* TEMP_COINS_LEFT_KEY = "temp-upgrade-coins-left";
    static constexpr const char* TEMP_COINS_TOTAL_KEY = "temp-upgrade-coins-total";
    static constexpr const char* TEMP_COINS_BOOST_KEY = "temp-upgrade-coins-boost";
    static constexpr const char* TEMP_COINS_NOTED_KEY = "temp-upgrade-coins-noted-at";
    static constexpr int NUM_PICKUP_COIN_UPGRADES = 6;
    static constexpr int NUM_PICKUP_GEM_UPGRADES = 6;
    static constexpr std::array<int, 7> COIN_LEVELS{1, 2, 3, 4, 5, 6, 7};
    static constexpr std::array<int, 7> GEM_LEVELS{1, 2, 3, 4, 5, 6, 7};

    static inline UpgradeManager* Instance = nullptr;

    static inline int LevelCoinsPerPickup = 0;
    static inline int LevelGemsPerPickup = 0;
    static inline int CoinsPerPickup = 1;
    static inline int GemsPerPickup = 1;
    static inline int BaseCoinsPerPickup = 1;
    static inline float CoinsPerPickupMultiplier = 1.0f;
    static inline float CoinScoreMultiplier = 2.0f;

    static inline Event<> OnUpdateUpgrades;
    static inline Event<Getter, Setter, float, float> OnUpdateTempUpgrades;
    static inline Event<> OnChangePickupUpgrade;

    // Per temporarily upgraded quantity: (seconds left, total seconds).
    static inline std::map<Getter, std::pair<float, float>> upgradeTimeLeft;

    // Recomputes the levels from the inventory, raises OnUpdateUpgrades and saves.
    static void ResetUpgrades();
    static float GetCoinsPerPickupMultiplier() { return CoinsPerPickupMultiplier; }
    // Never below 1.
    static void SetCoinsPerPickupMultiplier(float x);
    // Adds `boost` to the quantity for `time` seconds (needs a live instance).
    static void BeginTemporary(Getter getter, Setter setter, float boost, float time);

    void BeginTemporaryInternal(Getter getter, Setter setter, float boost, float time);
    Routine EndUpgradeAfterTime(Getter getter, Setter setter, float boost, float time);
    void EndTemporaryInternal(Getter getter, Setter setter, float boost, float time);

    // Goes on with a coins upgrade an earlier game left running.
    void ResumeTemporary();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    WL_STATICS_RESET(UpgradeManager);
};

}  // namespace wl
