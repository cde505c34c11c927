/*
 * Checks the rules behind the upgrade amounts and the boat choice, without any store interface.
 * Owned items in the inventory decide the level, ResetUpgrades turns the level and the running
 * multiplier into the pickup amounts, and a temporary boost changes only the multiplier. Since
 * purchases here have no row listening, the tests call ResetUpgrades themselves after changing
 * what is owned.
 */
#include <set>

#include "engine/core/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "game/economy/PlayerTemplateManager.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

class Upgrades : public EconomyFixture {
protected:
    Upgrades() { MakeServices(); }
};

TEST_F(Upgrades, TheHighestOwnedLevelSetsThePickupAmounts) {
    struct Case {
        std::set<int> owned;
        int level, coins;
    };
    // Owning 1, 2 and 4 gives level 4 and amount 5, so the highest level counts, not the number of
    // items owned, and a gap does no harm.
    for (const Case& c : {Case{{}, 0, 1}, Case{{1, 2, 4}, 4, 5}, Case{{6}, 6, 7}}) {
        // Items from one case would raise the level in the next, so each starts from reset
        // statics. The data directory, the catalogue and the economy then have to be set up again,
        // in this order, before items can be added.
        Statics::ResetAll();
        Application::SetDataDir(dataDir());
        EXPECT_TRUE(EconomyManager::LoadCatalog(EconomyManager::CatalogPath()).empty());
        EconomyManager::Initialize();
        for (int n : c.owned) {
            economy::Economy::inventory().AddItem("coinPickup" + std::to_string(n));
            economy::Economy::inventory().AddItem("gemPickup" + std::to_string(n));
        }
        UpgradeManager::ResetUpgrades();
        EXPECT_EQ(UpgradeManager::LevelCoinsPerPickup, c.level);
        EXPECT_EQ(UpgradeManager::CoinsPerPickup, c.coins);
        EXPECT_EQ(UpgradeManager::LevelGemsPerPickup, c.level);
        EXPECT_EQ(UpgradeManager::GemsPerPickup, c.coins);
    }
}

TEST_F(Upgrades, BuyingLevelsRaisesCoinsPerPickupAndSaves) {
    // The sum of the first three prices, 1100 coins, so the balance must end at exactly 0.
    EconomyManager::AddBalance("coins", 100 + 300 + 700);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(economy::Economy::BeginTransaction("coinsPerPickupLevel" + std::to_string(n)).isFulfilled());
        UpgradeManager::ResetUpgrades();
        EXPECT_EQ(UpgradeManager::CoinsPerPickup, UpgradeManager::COIN_LEVELS[static_cast<std::size_t>(n)]);
    }
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(SavedCoins(), 0);
}

TEST_F(Upgrades, TheMultiplierNeverDropsBelowOneAndTruncatesTheAmount) {
    economy::Economy::inventory().AddItem("coinPickup2");
    UpgradeManager::ResetUpgrades();
    // Level 2 gives 3 coins. A multiplier of 0.5 is raised to 1 and leaves 3; 2.7 gives 8.1, cut
    // to 8. The setter recomputes the amount itself, with no ResetUpgrades in between.
    UpgradeManager::SetCoinsPerPickupMultiplier(0.5f);
    EXPECT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1.0f);
    EXPECT_EQ(UpgradeManager::CoinsPerPickup, 3);
    UpgradeManager::SetCoinsPerPickupMultiplier(2.7f);
    EXPECT_EQ(UpgradeManager::CoinsPerPickup, 8) << "3 x 2.7 truncated";
}

TEST_F(Upgrades, TheTemporaryDoubleCoinsLastsThreeHundredSecondsAcrossASceneLoad) {
    // The next scene brings its own UpgradeManager, to show that the first one survives the load
    // and the copy goes away.
    SceneManager::Register("Next", 9, [](Scene) { SceneObject::Create("Upgrades").AddComponent<UpgradeManager>(); });
    economy::Economy::inventory().AddItem("coinPickup2");
    UpgradeManager::ResetUpgrades();
    // The boost of 1 is added to the multiplier of 1, making 2, so level 2 pays 3 x 2 = 6. The
    // first frame already counts one second, hence 299.
    UpgradeManager::BeginTemporary(&UpgradeManager::GetCoinsPerPickupMultiplier,
                                   &UpgradeManager::SetCoinsPerPickupMultiplier, 1, 300);
    StepFrames(1);
    EXPECT_EQ(UpgradeManager::CoinsPerPickup, 6);
    const auto key = &UpgradeManager::GetCoinsPerPickupMultiplier;
    EXPECT_EQ(UpgradeManager::upgradeTimeLeft[key].first, 299);

    StepSeconds(100);
    UpgradeManager* manager = UpgradeManager::Instance;
    SceneManager::LoadScene("Next");
    StepFrames(2);
    EXPECT_EQ(UpgradeManager::Instance, manager) << "the new scene's copy removed itself";
    // Level 3 gives 4 coins, doubled to 8, so an upgrade gained during the boost is multiplied
    // too.
    economy::Economy::inventory().AddItem("coinPickup3");
    UpgradeManager::ResetUpgrades();
    EXPECT_EQ(UpgradeManager::CoinsPerPickup, 8) << "recomputed with the running multiplier";

    // The steps so far add up to 298.5 seconds plus three frames, still inside the 300. The next
    // 1.5 seconds pass the end, and the amount falls back to 4 while the full length stays noted.
    StepSeconds(198.5f);
    EXPECT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 2.0f);
    StepSeconds(1.5f);
    EXPECT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1.0f);
    EXPECT_EQ(UpgradeManager::CoinsPerPickup, 4);
    EXPECT_EQ(UpgradeManager::upgradeTimeLeft[key], std::make_pair(0.0f, 300.0f));
}

class BoatChoice : public EconomyFixture {};

TEST_F(BoatChoice, AFirstLaunchSailsTheRaftAndStoresNothing) {
    PlayerTemplateManager::ApplyStoredChoice();
    EXPECT_EQ(PlayerTemplateManager::currentKey, "raft");
    EXPECT_EQ(PlayerTemplateManager::current, Resources::Load("Boats/raft"));
    // The raft is a fallback and is not written down as if the player had chosen it.
    EXPECT_FALSE(Prefs::HasKey(PlayerTemplateManager::PREF_CURRENT_BOAT));
}

TEST_F(BoatChoice, AnUnknownStoredBoatIsReportedAndKeepsTheLastModel) {
    PlayerTemplateManager::ApplyStoredChoice();
    const Template* raft = PlayerTemplateManager::current;
    // Without this, two null pointers would compare equal at the end and the test would prove
    // nothing.
    ASSERT_NE(raft, nullptr);
    Prefs::SetString(PlayerTemplateManager::PREF_CURRENT_BOAT, "submarine");
    PlayerTemplateManager::ApplyStoredChoice();
    EXPECT_TRUE(Logged("Definition was null"));
    EXPECT_EQ(PlayerTemplateManager::current, raft);
}

}  // namespace
}  // namespace wl::test
