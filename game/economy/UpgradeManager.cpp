/*
 * Turns owned level items into pickup amounts and runs timed boosts on top of them. ResetUpgrades
 * scans the inventory and raises OnUpdateUpgrades, while BeginTemporary applies a boost through a
 * getter and setter pair and starts a routine on the live instance that counts the time down and
 * takes the boost off again. All state is static; the instance only hosts the routines. The map
 * upgradeTimeLeft holds each countdown, and for the coins multiplier every tick is also noted in
 * the preferences, from which ResumeTemporary restarts it.
 */
#include "game/economy/UpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyManager.h"

namespace wl {
namespace {

// Only the coins multiplier is carried over to the next game; a boost on another quantity ends
// with the process.
bool Kept(UpgradeManager::Getter getter) { return getter == &UpgradeManager::GetCoinsPerPickupMultiplier; }

// In memory only: the game's quit saves the preferences, and a crash before
// then resumes from an earlier, longer time left at worst.
void NoteTimeLeft(float left, float total, float boost) {
    Prefs::SetFloat(UpgradeManager::TEMP_COINS_LEFT_KEY, left);
    Prefs::SetFloat(UpgradeManager::TEMP_COINS_TOTAL_KEY, total);
    Prefs::SetFloat(UpgradeManager::TEMP_COINS_BOOST_KEY, boost);
    // The clock time is stored as text and read back with strtod in ResumeTemporary. It has to be
    // written together with the time left, because the closed time is measured from it.
    Prefs::SetString(UpgradeManager::TEMP_COINS_NOTED_KEY, std::to_string(WallClock::Now()));
}

void ForgetTimeLeft() {
    for (const char* key : {UpgradeManager::TEMP_COINS_LEFT_KEY, UpgradeManager::TEMP_COINS_TOTAL_KEY,
                            UpgradeManager::TEMP_COINS_BOOST_KEY, UpgradeManager::TEMP_COINS_NOTED_KEY})
        Prefs::DeleteKey(key);
}

}  // namespace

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
        // Owning items 1 and 3 ends at level 3 with a base of COIN_LEVELS[3] = 4; under a
        // multiplier of 2 that gives 8 coins. The base is kept apart so that the multiplier can
        // change without a new look at the inventory.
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
    // The cast drops fractions: a base of 3 at a multiplier of 1.5 gives 4.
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
    if (Kept(getter)) Prefs::Save();
    OnUpdateTempUpgrades.Raise(getter, setter, boost, time);
}

void UpgradeManager::ResumeTemporary() {
    const float left = Prefs::GetFloat(TEMP_COINS_LEFT_KEY);
    const float total = Prefs::GetFloat(TEMP_COINS_TOTAL_KEY);
    const float boost = Prefs::GetFloat(TEMP_COINS_BOOST_KEY);
    const std::string notedText = Prefs::GetString(TEMP_COINS_NOTED_KEY);
    char* end = nullptr;
    const double noted = std::strtod(notedText.c_str(), &end);
    // The record is cleared before it is checked, so a rejected or expired one is not read again.
    // The values were copied to locals above for this reason.
    ForgetTimeLeft();
    // The negated comparisons also reject NaN, which fails every ordering test. An infinite `left`
    // may pass, because the minimum with the finite total caps it below. If `end` has not moved,
    // the text held no number.
    if (!(left > 0) || !(total > 0) || !(boost > 0) || !std::isfinite(total) || !std::isfinite(boost) ||
        end == notedText.c_str() || !std::isfinite(noted))
        return;
    double closed = WallClock::Now() - noted;
    if (!(closed > 0)) closed = 0;
    // Never more than the upgrade's own length, whatever the file says.
    const double kept = std::min(left, total);
    // With 200 of 300 seconds left and the game closed for 50, the upgrade goes on for 150; closed
    // for 200 or more, it is over.
    if (closed >= kept) return;
    BeginTemporary(&GetCoinsPerPickupMultiplier, &SetCoinsPerPickupMultiplier, boost,
                   static_cast<float>(kept - closed));
    // The routine enters the shortened time as both time left and total. The full length is put
    // back here, after that first write, so that a fill drawn from the two values does not start
    // at full again.
    upgradeTimeLeft[&GetCoinsPerPickupMultiplier].second = total;
    NoteTimeLeft(upgradeTimeLeft[&GetCoinsPerPickupMultiplier].first, total, boost);
}

void UpgradeManager::BeginTemporaryInternal(Getter getter, Setter setter, float boost, float) {
    // The boost is added to the current value rather than replacing it: a multiplier of 1 with a
    // boost of 1 becomes 2, and EndTemporaryInternal subtracts the same 1 at the end.
    Tween::To(getter, setter, getter() + boost, 0);
}

Routine UpgradeManager::EndUpgradeAfterTime(Getter getter, Setter setter, float boost, float time) {
    upgradeTimeLeft[getter] = {time, time};
    // Ticks are due whole seconds after the start, so a wait that wakes a
    // frame late makes the next one shorter instead of the upgrade longer.
    // They count game time, which the calendar clock's jumps never reach.
    double nextTick = Time::time;
    while (true) {
        // The entry is read again on each pass instead of being held in locals, so a total
        // corrected from outside is picked up and kept.
        const auto [left, total] = upgradeTimeLeft[getter];
        if (left <= 0) break;
        // The total stays the entry's: a resumed upgrade keeps its full length.
        upgradeTimeLeft[getter] = {left - 1, total};
        if (Kept(getter)) NoteTimeLeft(left - 1, total, boost);
        nextTick += 1;
        // If the first wait wakes at 1.03 seconds, the next one lasts 0.97 and the tick still
        // falls at 2.
        co_await WaitForSeconds{static_cast<float>(nextTick - Time::time)};
    }
    upgradeTimeLeft[getter] = {0, upgradeTimeLeft[getter].second};
    if (Kept(getter)) ForgetTimeLeft();
    EndTemporaryInternal(getter, setter, boost, time);
}

void UpgradeManager::EndTemporaryInternal(Getter getter, Setter setter, float boost, float) {
    Tween::To(getter, setter, getter() - boost, 0);
}

void UpgradeManager::OnCreate() {
    // The first instance stays and a later duplicate removes its own object. OnStart and OnDestroy
    // compare against Instance so that the duplicate neither resumes the upgrade a second time nor
    // clears the pointer to the live one.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
}

void UpgradeManager::OnStart() {
    if (Instance != this) return;
    ResumeTemporary();
    ResetUpgrades();
}

void UpgradeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace wl
