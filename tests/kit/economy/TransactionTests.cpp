/*
 * Runs catalog and made-up transactions through the static Economy, with an in-memory data layer
 * in place of files. The fixture writes wallet, inventory and success notifications into one list,
 * so the order between them can be checked as well as the final state. Start must run before the
 * wallet or inventory is used, and running it again gives a test a fresh economy. Refused
 * transactions are compared by whole state, which shows that no part of them was applied.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "kit/economy/Economy.h"
#include "tests/kit/economy/EconomyTest.h"

using namespace wl;
using namespace wl::economy;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Keeps the state in memory, so transactions are tested without files.
class MemoryDataLayer : public DataLayer {
public:
    // Empty until something has been saved, which tells the economy there is no earlier state to
    // continue from.
    std::optional<EconomyState> Load(const Catalog&) override { return saved; }
    Deferred<void> Save(const EconomyState& state) override {
        saved = state;
        return Deferred<void>::Fulfilled();
    }
    std::optional<EconomyState> saved;
};

class TransactionTest : public wl::economy::test::EconomyTest {
protected:
    // The success handler is attached once per test, outside Start, which a test may run several
    // times. The wallet and inventory handlers belong in Start because they are attached to what
    // Initialise sets up.
    TransactionTest() {
        Economy::onTransactionSucceeded.Add(
            Delegate<const TransactionDefinition&, const TransactionResult&>::FromCallable(
                [this](const TransactionDefinition& t, const TransactionResult& r) {
                    EXPECT_EQ(t.key, r.transactionKey);
                    events.push_back("succeeded " + t.key);
                }));
        Start();
    }

    // A fresh economy with every wallet and inventory change recorded in `events`.
    void Start() {
        // A new data layer holds no save, so the state begins at the catalog's values: 100 coins,
        // 5 gems and a raft. Initialise has to come first, because wallet() throws without it.
        Economy::Initialise(catalog, std::make_shared<MemoryDataLayer>());
        Economy::wallet().onBalanceChanged.Add(Delegate<const std::string&, std::int64_t, std::int64_t>::FromCallable(
            [this](const std::string& c, std::int64_t from, std::int64_t to) {
                events.push_back(c + " " + std::to_string(from) + "->" + std::to_string(to));
            }));
        Economy::inventory().onItemAdded.Add(Delegate<const InventoryItem&>::FromCallable(
            [this](const InventoryItem& i) { events.push_back("+" + i.definitionKey); }));
        Economy::inventory().onItemRemoved.Add(Delegate<const InventoryItem&>::FromCallable(
            [this](const InventoryItem& i) { events.push_back("-" + i.definitionKey); }));
    }

    std::vector<std::string> events;
};

TEST_F(TransactionTest, TakesTheCostsGivesTheRewardsAndRaisesTheEvents) {
    Economy::wallet().SetBalance("coins", 300);
    // SetBalance raised its own "coins 100->300" event, which is not part of the purchase.
    events.clear();

    const auto bought = Economy::BeginTransaction("buy-canoe");
    // The outcome is complete when the call returns, so the test reads it without stepping frames.
    ASSERT_TRUE(bought.isDone());
    ASSERT_TRUE(bought.isFulfilled()) << bought.error();
    EXPECT_EQ(bought.result().costs.currencies, (std::vector<Exchange>{{"coins", 250}}));
    // The starting raft holds id 1, so the canoe is instance 2. The sale below must give back that
    // same id.
    EXPECT_THAT(bought.result().itemsAdded, ElementsAre(InventoryItem{2, "canoe"}));
    EXPECT_EQ(Economy::wallet().GetBalance("coins"), 50);

    // Item costs hand over the exact instance that was bought.
    const auto sold = Economy::BeginTransaction("sell-canoe");
    ASSERT_TRUE(sold.isFulfilled()) << sold.error();
    EXPECT_THAT(sold.result().itemsRemoved, ElementsAre(InventoryItem{2, "canoe"}));
    EXPECT_EQ(Economy::inventory().CountOf("canoe"), 0u);
    EXPECT_EQ(Economy::wallet().GetBalance("coins"), 170);

    // Costs are taken before rewards are given, and success is reported last. The coins go 300 -
    // 250 = 50, then 50 + 120 = 170 after the sale.
    EXPECT_THAT(events, ElementsAre("coins 300->50", "+canoe", "succeeded buy-canoe", "-canoe", "coins 50->170",
                                    "succeeded sell-canoe"));
}

// One refusal: prepare sets up the state after a fresh Start, and error is a fragment that the
// outcome's message must contain.
struct Refused {
    const char* name;
    std::function<void()> prepare;
    std::string transaction;
    const char* error;
};

TEST_F(TransactionTest, ARefusedTransactionChangesNothingAndSaysWhy) {
    // Being a compile-time constant, this can be read inside the lambdas below without a capture.
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    // Each case fails at a different check. With 9950 gems there is room for 49 more, so the gem
    // pack's reward does not fit under 9999.
    const std::vector<Refused> cases = {
        // The coins are there; the gems, checked second, are not.
        {"second cost unaffordable", [] { Economy::wallet().SetBalance("coins", 5000); }, "buy-speedboat",
         "buy-speedboat: not enough gems (need 10, have 5)"},
        {"first cost unaffordable", [] {}, "buy-canoe", "buy-canoe: not enough coins (need 250, have 100)"},
        {"item cost not owned", [] {}, "sell-canoe", "sell-canoe: not enough canoe (need 1, have 0)"},
        // The canoe could be taken; the coins it pays would overflow.
        {"reward overflows",
         [] {
             // Selling a canoe pays 120 coins, 20 more than the space left below MAX.
             Economy::inventory().AddItem("canoe");
             Economy::wallet().SetBalance("coins", MAX - 100);
         },
         "sell-canoe", "would overflow"},
        {"reward above the maximum", [] { Economy::wallet().SetBalance("gems", 9950); }, "gem-pack",
         "would go above the maximum of 9999"},
        {"unknown transaction", [] {}, "buy-yacht", "unknown transaction \"buy-yacht\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        c.prepare();
        // Taken after prepare, so the comparison covers the transaction alone. The events that
        // prepare raised are dropped for the same reason.
        const EconomyState before = Economy::CurrentState();
        events.clear();

        const auto outcome = Economy::BeginTransaction(c.transaction);
        EXPECT_TRUE(outcome.isDone());
        EXPECT_FALSE(outcome.isFulfilled());
        EXPECT_THAT(outcome.error(), HasSubstr(c.error));
        // Compares the whole state, so a cost taken before a later check failed would show up
        // here.
        EXPECT_EQ(Economy::CurrentState(), before);
        EXPECT_TRUE(events.empty());
    }
}

// Passes a definition built in code instead of a catalog key. The valid coins come before the
// unknown currency, yet the balance stays at 100: the definition is checked before anything is
// paid out.
TEST_F(TransactionTest, MadeUpTransactionsMustNameCatalogEntries) {
    TransactionDefinition prize;
    prize.key = "race-prize";
    prize.rewards.currencies = {{"coins", 10}, {"rubies", 1}};
    const auto outcome = Economy::BeginTransaction(prize);
    EXPECT_EQ(outcome.error(), "race-prize: unknown currency \"rubies\"");
    EXPECT_EQ(Economy::wallet().GetBalance("coins"), 100);

    prize.rewards.currencies = {{"coins", 10}};
    // An amount of 2 creates two instances, each with its own added event.
    prize.rewards.items = {{"magnet-level", 2}};
    const auto granted = Economy::BeginTransaction(prize);
    ASSERT_TRUE(granted.isFulfilled()) << granted.error();
    EXPECT_EQ(Economy::inventory().CountOf("magnet-level"), 2u);
    // The list was not cleared after the refusal, so this also shows that the refused attempt
    // raised nothing.
    EXPECT_THAT(events, ElementsAre("coins 100->110", "+magnet-level", "+magnet-level", "succeeded race-prize"));
}

TEST_F(TransactionTest, NothingWorksBeforeInitialise) {
    // The fixture's constructor has already initialised the economy, so that must be undone first.
    // Transactions and saving then report an error in their result, while wallet() throws.
    Economy::Uninitialise();
    EXPECT_FALSE(Economy::IsInitialised());
    EXPECT_EQ(Economy::BeginTransaction("buy-canoe").error(), "economy is not initialised");
    EXPECT_EQ(Economy::Save().error(), "economy is not initialised");
    EXPECT_THROW(Economy::wallet(), std::logic_error);
}

}  // namespace
