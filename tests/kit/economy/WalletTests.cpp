/*
 * Checks the wallet on its own against the test catalog, with balance changes recorded as
 * currency, old value and new value. Coins have no maximum below the integer limit, while gems
 * stop at 9999, so the two exercise different upper bounds. The tests separate three outcomes:
 * additions past the top fill the balance, other invalid requests leave it alone, and restoring a
 * save corrects it silently apart from the log. The return value, the events and the log level are
 * checked together, since each outcome combines them differently.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <tuple>

#include "kit/economy/Wallet.h"
#include "tests/kit/economy/EconomyTest.h"

using namespace wl;
using namespace wl::economy;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Change = std::tuple<std::string, std::int64_t, std::int64_t>;
constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();

class WalletTest : public wl::economy::test::EconomyTest {
protected:
    // The wallet has its initial balances before this handler is attached, so they are not
    // recorded as changes.
    WalletTest() {
        wallet.onBalanceChanged.Add(Delegate<const std::string&, std::int64_t, std::int64_t>::FromCallable(
            [this](const std::string& c, std::int64_t from, std::int64_t to) { changes.emplace_back(c, from, to); }));
    }
    Wallet wallet{catalog};
    std::vector<Change> changes;
};

TEST_F(WalletTest, StartsAtInitialBalancesAndReportsEveryChange) {
    EXPECT_EQ(wallet.GetBalance("coins"), 100);
    EXPECT_EQ(wallet.GetBalance("gems"), 5);
    // Reading an unknown currency gives 0 without logging, as the empty log at the end of the test
    // confirms. Changing one is an error.
    EXPECT_EQ(wallet.GetBalance("rubies"), 0);

    EXPECT_TRUE(wallet.AddBalance("coins", 25));
    // Spends exactly what is held, 100 + 25, so reaching 0 is allowed.
    EXPECT_TRUE(wallet.SpendBalance("coins", 125));
    EXPECT_TRUE(wallet.SetBalance("gems", 9999));
    // Changes that change nothing raise nothing.
    EXPECT_TRUE(wallet.AddBalance("coins", 0));
    EXPECT_TRUE(wallet.SetBalance("gems", 9999));

    // Five calls succeeded but three records remain, because the last two left the balance as it
    // was.
    EXPECT_THAT(changes, ElementsAre(Change{"coins", 100, 125}, Change{"coins", 125, 0}, Change{"gems", 5, 9999}));
    EXPECT_TRUE(log.empty());
}

// A player at the top keeps collecting: the balance stays full, never wraps,
// and the log says so once per currency for the whole session.
TEST_F(WalletTest, AnAdditionPastTheTopFillsTheBalanceWithOneWarningPerSession) {
    // start is a balance just below the limit and top is the value at which it must stop.
    struct Case {
        const char* currency;
        std::int64_t start, top;
        const char* reason;
    };
    for (const Case& c : {Case{"coins", MAX - 5, MAX, "would overflow"},
                          Case{"gems", 9990, 9999, "above the maximum of 9999"}}) {
        SCOPED_TRACE(c.currency);
        ASSERT_TRUE(wallet.SetBalance(c.currency, c.start));
        changes.clear();
        log.clear();
        // Goes 6 past the top: 11 coins with 5 to spare, or 15 gems with 9 to spare. The result is
        // false although the balance was filled, so false does not mean that nothing changed.
        EXPECT_FALSE(wallet.AddBalance(c.currency, 6 + (c.top - c.start)));
        // Repeated pickups at a full balance must add neither events nor warnings to those from
        // the first addition.
        for (int pickup = 0; pickup < 50; ++pickup) wallet.AddBalance(c.currency, 10);
        // The largest possible amount would wrap a plain sum, even for gems, whose own maximum is
        // far lower.
        EXPECT_FALSE(wallet.AddBalance(c.currency, MAX));
        EXPECT_EQ(wallet.GetBalance(c.currency), c.top);
        EXPECT_THAT(changes, ElementsAre(Change{c.currency, c.start, c.top}));
        EXPECT_TRUE(Messages(LogType::Error).empty());
        EXPECT_THAT(Messages(LogType::Warning), ElementsAre(HasSubstr(c.reason)));
    }
    // Even a fresh wallet (a reload) does not say it again.
    Wallet reloaded(catalog);
    // Restores gems at their maximum, so adding one more would normally warn. The silence shows
    // that the warning is remembered outside the wallet object.
    reloaded.Restore({{"gems", 9999}});
    log.clear();
    reloaded.AddBalance("gems", 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(WalletTest, SpendingMoreThanIsHeldIsRefused) {
    EXPECT_FALSE(wallet.SpendBalance("coins", 101));
    EXPECT_EQ(wallet.GetBalance("coins"), 100);
    EXPECT_TRUE(changes.empty());
    // Running short is logged as a warning, unlike the invalid requests in the next test, which
    // are errors.
    EXPECT_THAT(Messages(LogType::Warning), ElementsAre(HasSubstr("not enough coins")));

    EXPECT_TRUE(wallet.SpendBalance("coins", 100));
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    // At an empty balance even 1 is refused, so the balance cannot go negative.
    EXPECT_FALSE(wallet.SpendBalance("coins", 1));
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
}

// These requests are wrong in themselves, so they are logged as errors. One wallet serves the
// whole table, which works because no case may change it.
TEST_F(WalletTest, OtherRefusalsLeaveTheBalanceAndSayWhy) {
    struct Refusal {
        const char* name;
        std::function<bool(Wallet&)> change;
        const char* reason;
    };
    const std::vector<Refusal> refusals = {
        {"set above the maximum", [](Wallet& w) { return w.SetBalance("gems", 10000); }, "above the maximum of 9999"},
        {"set negative", [](Wallet& w) { return w.SetBalance("gems", -1); }, "cannot be negative"},
        {"add negative", [](Wallet& w) { return w.AddBalance("gems", -1); }, "negative amount"},
        {"spend negative", [](Wallet& w) { return w.SpendBalance("gems", -1); }, "negative amount"},
        {"unknown currency", [](Wallet& w) { return w.AddBalance("rubies", 1); }, "unknown currency \"rubies\""},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each case expects exactly one error, so messages from the case before must go.
        log.clear();
        EXPECT_FALSE(r.change(wallet));
        EXPECT_EQ(wallet.GetBalance("gems"), 5);
        EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr(r.reason)));
    }
    EXPECT_TRUE(changes.empty());
}

// Coins are missing from the save and get their initial 100. Gems are saved as 20000 and are cut
// to 9999 with a warning. Neither correction raises a change event.
TEST_F(WalletTest, RestoringASaveFillsGapsAndKeepsBalancesInRangeWithoutEvents) {
    wallet.Restore({{"gems", 20000}});
    EXPECT_EQ(wallet.GetBalance("coins"), 100);
    EXPECT_EQ(wallet.GetBalance("gems"), 9999);
    EXPECT_TRUE(changes.empty());
    EXPECT_THAT(Messages(LogType::Warning), ElementsAre(HasSubstr("above the maximum")));
}

}  // namespace
