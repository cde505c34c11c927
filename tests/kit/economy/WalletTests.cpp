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
    EXPECT_EQ(wallet.GetBalance("rubies"), 0);

    EXPECT_TRUE(wallet.AddBalance("coins", 25));
    EXPECT_TRUE(wallet.SpendBalance("coins", 125));
    EXPECT_TRUE(wallet.SetBalance("gems", 9999));
    // Changes that change nothing raise nothing.
    EXPECT_TRUE(wallet.AddBalance("coins", 0));
    EXPECT_TRUE(wallet.SetBalance("gems", 9999));

    EXPECT_THAT(changes, ElementsAre(Change{"coins", 100, 125}, Change{"coins", 125, 0}, Change{"gems", 5, 9999}));
    EXPECT_TRUE(log.empty());
}

TEST_F(WalletTest, AnAdditionThatWouldOverflowIsRefusedAndLogged) {
    ASSERT_TRUE(wallet.SetBalance("coins", MAX - 5));
    changes.clear();

    EXPECT_FALSE(wallet.AddBalance("coins", 6));
    EXPECT_FALSE(wallet.AddBalance("coins", MAX));
    EXPECT_EQ(wallet.GetBalance("coins"), MAX - 5);
    EXPECT_TRUE(changes.empty());
    EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr("would overflow"), HasSubstr("would overflow")));

    EXPECT_TRUE(wallet.AddBalance("coins", 5));
    EXPECT_EQ(wallet.GetBalance("coins"), MAX);
}

TEST_F(WalletTest, SpendingMoreThanIsHeldIsRefused) {
    EXPECT_FALSE(wallet.SpendBalance("coins", 101));
    EXPECT_EQ(wallet.GetBalance("coins"), 100);
    EXPECT_TRUE(changes.empty());
    EXPECT_THAT(Messages(LogType::Warning), ElementsAre(HasSubstr("not enough coins")));

    EXPECT_TRUE(wallet.SpendBalance("coins", 100));
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
    EXPECT_FALSE(wallet.SpendBalance("coins", 1));
    EXPECT_EQ(wallet.GetBalance("coins"), 0);
}

TEST_F(WalletTest, OtherRefusalsLeaveTheBalanceAndSayWhy) {
    struct Refusal {
        const char* name;
        std::function<bool(Wallet&)> change;
        const char* reason;
    };
    const std::vector<Refusal> refusals = {
        {"add above the maximum", [](Wallet& w) { return w.AddBalance("gems", 9995); }, "above the maximum of 9999"},
        {"set above the maximum", [](Wallet& w) { return w.SetBalance("gems", 10000); }, "above the maximum of 9999"},
        {"set negative", [](Wallet& w) { return w.SetBalance("gems", -1); }, "cannot be negative"},
        {"add negative", [](Wallet& w) { return w.AddBalance("gems", -1); }, "negative amount"},
        {"spend negative", [](Wallet& w) { return w.SpendBalance("gems", -1); }, "negative amount"},
        {"unknown currency", [](Wallet& w) { return w.AddBalance("rubies", 1); }, "unknown currency \"rubies\""},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        log.clear();
        EXPECT_FALSE(r.change(wallet));
        EXPECT_EQ(wallet.GetBalance("gems"), 5);
        EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr(r.reason)));
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(WalletTest, RestoringASaveFillsGapsAndKeepsBalancesInRangeWithoutEvents) {
    wallet.Restore({{"gems", 20000}});
    EXPECT_EQ(wallet.GetBalance("coins"), 100);
    EXPECT_EQ(wallet.GetBalance("gems"), 9999);
    EXPECT_TRUE(changes.empty());
    EXPECT_THAT(Messages(LogType::Warning), ElementsAre(HasSubstr("above the maximum")));
}

}  // namespace
