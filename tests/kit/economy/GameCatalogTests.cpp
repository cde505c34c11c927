// The game's own catalog (assets/catalog.json): it loads cleanly and holds
// every key the game's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/Application.h"
#include "kit/economy/Catalog.h"

using namespace wl;
using namespace wl::economy;

namespace {
// Loads the catalog on the first call and hands the same object to later callers. Load problems
// therefore show up as failures of whichever test calls first. When nothing could be loaded, an
// empty catalog is returned, so the tests fail on their own checks.
const Catalog& GameCatalog() {
    static const Catalog catalog = [] {
        std::vector<std::string> problems;
        auto c = Catalog::LoadFile(Application::dataPath() / "catalog.json", &problems);
        for (auto& p : problems) ADD_FAILURE() << p;
        return c ? *c : Catalog{};
    }();
    return catalog;
}

// The price in one currency, or -1 when the transaction does not charge it. Prices are compared
// with a previous value of at least 0, so a missing currency fails the rising-price check.
std::int64_t CostIn(const TransactionDefinition& t, const std::string& currency) {
    for (auto& e : t.costs.currencies)
        if (e.key == currency) return e.amount;
    return -1;
}
}  // namespace

TEST(GameCatalog, HasBothCurrenciesAndStartsWithTheRaftOwned) {
    const Catalog& c = GameCatalog();
    EXPECT_NE(c.FindCurrency("coins"), nullptr);
    EXPECT_NE(c.FindCurrency("gems"), nullptr);
    EXPECT_EQ(c.initialInventory(), std::vector<std::string>{"raft"});
    const auto boats = c.ItemsWithTag("boat");
    // An assertion rather than an expectation, because front() below needs a non-empty list.
    ASSERT_GE(boats.size(), 6u);
    EXPECT_EQ(boats.front()->key, "raft");
    for (const ItemDefinition* b : boats) EXPECT_NE(b->AssetDetail("model"), nullptr) << b->key;
}

TEST(GameCatalog, EveryBoatButTheRaftIsSoldForOneCurrency) {
    const Catalog& c = GameCatalog();
    std::vector<std::string> sold;
    for (const TransactionDefinition* t : c.TransactionsWithTag("boat")) {
        EXPECT_EQ(t->costs.currencies.size(), 1u) << t->key;
        // Stops the test here, since items[0] is read next.
        ASSERT_EQ(t->rewards.items.size(), 1u) << t->key;
        EXPECT_TRUE(c.FindItem(t->rewards.items[0].key)->HasTag("boat")) << t->key;
        sold.push_back(t->rewards.items[0].key);
    }
    // The one boat without an offer is the raft, which players own from the start.
    EXPECT_EQ(sold.size(), c.ItemsWithTag("boat").size() - 1);
    EXPECT_EQ(std::count(sold.begin(), sold.end(), "raft"), 0);
}

TEST(GameCatalog, UpgradeLevelsRewardTheirItemAtRisingPrices) {
    const Catalog& c = GameCatalog();
    for (const auto& [tx, item, currency] : {std::tuple{"coinsPerPickupLevel", "coinPickup", "coins"},
                                            std::tuple{"gemsPerPickupLevel", "gemPickup", "gems"}}) {
        // Starting from 0 means that level 1 must cost at least 1. Each later level must then cost
        // more than the one before it.
        std::int64_t previous = 0;
        for (int n = 1; n <= 6; ++n) {
            // Keys are built from a prefix and the level: coinsPerPickupLevel3 has to reward
            // coinPickup3.
            const auto* t = c.FindTransaction(std::string(tx) + std::to_string(n));
            ASSERT_NE(t, nullptr) << tx << n;
            ASSERT_EQ(t->rewards.items.size(), 1u);
            EXPECT_EQ(t->rewards.items[0].key, std::string(item) + std::to_string(n));
            const std::int64_t price = CostIn(*t, currency);
            EXPECT_GT(price, previous) << t->key;
            previous = price;
        }
    }
    EXPECT_FALSE(c.TransactionsWithTag("coins").empty());
}
