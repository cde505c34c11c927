/*
 * Checks what a catalog gives once loaded and what is reported when it can't be. The fixture's
 * test catalog serves for the lookups and the initial state. The refusals start from one small
 * valid catalog: each case spoils a fresh copy, turns it back into text and parses it, so the real
 * parser and all the checks behind it run. A refused catalog gives no value and fills the caller's
 * list of problems, whose wording and order are compared exactly. Text that is not JSON, and files
 * that are too large or missing, are reported through the same list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "kit/economy/Catalog.h"
#include "kit/economy/EconomyState.h"
#include "tests/kit/economy/EconomyTest.h"
#include "tests/support/TempFolder.h"

using namespace wl::economy;
using nlohmann::json;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Matcher;
using testing::StartsWith;

namespace {

class CatalogTest : public wl::economy::test::EconomyTest {};

// Takes the pointers a tag lookup returns and keeps their order, so the ElementsAre checks also
// hold the lookup to a fixed order.
std::vector<std::string> Keys(const auto& entries) {
    std::vector<std::string> keys;
    for (const auto* e : entries) keys.push_back(e->key);
    return keys;
}

TEST_F(CatalogTest, TheTestCatalogLoadsWithItsLookupsAndInitialState) {
    EXPECT_EQ(catalog->FindCurrency("gems")->maxBalance, 9999);
    // No maximum is an empty optional on a currency that exists, while a key that is no currency
    // gives a null pointer. The next line asks for "raft", which is an item: the currency lookup
    // must not find it.
    EXPECT_EQ(catalog->FindCurrency("coins")->maxBalance, std::nullopt);
    EXPECT_EQ(catalog->FindCurrency("raft"), nullptr);
    EXPECT_EQ(catalog->FindItem("canoe")->name, "Canoe");
    EXPECT_EQ(*catalog->FindItem("raft")->AssetDetail("model"), "boat-raft");
    // A detail the item does not have is a null pointer, so callers have to check before they
    // dereference, as the line above does only for a detail known to be there.
    EXPECT_EQ(catalog->FindItem("speedboat")->AssetDetail("icon"), nullptr);
    EXPECT_TRUE(catalog->FindItem("magnet-level")->HasTag("upgrade"));
    EXPECT_FALSE(catalog->FindItem("magnet-level")->HasTag("boat"));

    EXPECT_THAT(Keys(catalog->ItemsWithTag("boat")), ElementsAre("raft", "canoe", "speedboat"));
    EXPECT_THAT(Keys(catalog->TransactionsWithTag("shop")), ElementsAre("buy-canoe", "buy-speedboat", "gem-pack"));
    EXPECT_EQ(catalog->transactions().size(), 5u);

    const TransactionDefinition* speedboat = catalog->FindTransaction("buy-speedboat");
    ASSERT_NE(speedboat, nullptr);
    // Costs are compared as a list, so their order counts: coins before gems.
    EXPECT_EQ(speedboat->costs.currencies, (std::vector<Exchange>{{"coins", 1000}, {"gems", 10}}));
    EXPECT_EQ(speedboat->rewards.items, (std::vector<Exchange>{{"speedboat", 1}}));
    EXPECT_EQ(catalog->FindTransaction("buy-yacht"), nullptr);

    const EconomyState initial = EconomyState::Initial(*catalog);
    EXPECT_EQ(initial.balances, (decltype(initial.balances){{"coins", 100}, {"gems", 5}}));
    // The raft owned from the start takes id 1, so the next id to hand out is 2. An id of 1 there
    // would give the first bought item the raft's id.
    EXPECT_EQ(initial.items, (std::vector<InventoryItem>{{1, "raft"}}));
    EXPECT_EQ(initial.nextItemId, 2u);
}

// One way to spoil the valid catalog. A plain string among the problems matches the whole message,
// not a part of it.
struct BadCatalog {
    const char* name;
    std::function<void(json&)> spoil;
    std::vector<Matcher<std::string>> problems;
};

TEST_F(CatalogTest, EveryProblemIsReportedWithFileAndKeyAndTheLoadFails) {
    const json valid = json::parse(R"({
        "format": 1,
        "currencies": [ { "key": "coins", "name": "Coins", "initial": 10, "max": 1000 } ],
        "items": [ { "key": "raft", "name": "Raft", "tags": ["boat"], "assets": { "icon": "raft" } } ],
        "transactions": [ { "key": "buy", "name": "Buy",
                            "costs": { "currencies": [ { "key": "coins", "amount": 5 } ] },
                            "rewards": { "items": [ { "key": "raft", "amount": 1 } ] } } ],
        "initialInventory": [ "raft" ] })");
    // The base must load without a problem of its own, or each case below would report that one as
    // well and fail for the wrong reason.
    std::vector<std::string> none;
    ASSERT_TRUE(Catalog::Parse(valid.dump(), "bad.json", &none));
    ASSERT_TRUE(none.empty()) << none.front();

    // The return type is spelt out because a lambda would otherwise return a copy, and the cases
    // would change the copy and leave the catalog valid.
    auto cost = [](json& c) -> json& { return c["transactions"][0]["costs"]["currencies"][0]; };
    // Each case lists all the problems its change leads to, in the order they are reported:
    // currencies, items, initial inventory, transactions. One change can cause several: without
    // its key the raft is unknown to the inventory and to the reward too. That is why the case
    // without currencies also erases the transactions, whose cost would name an unknown currency.
    // Limits are tried one past the edge: 1001 against 1000, and 9223372036854775808, one more
    // than a signed 64-bit number holds.
    const std::vector<BadCatalog> cases = {
        {"unknown currency in a cost", [&](json& c) { cost(c)["key"] = "rubies"; },
         {"bad.json: buy: costs: unknown currency \"rubies\""}},
        {"unknown item in a reward", [](json& c) { c["transactions"][0]["rewards"]["items"][0]["key"] = "yacht"; },
         {"bad.json: buy: rewards: unknown item \"yacht\""}},
        {"unknown item owned from the start", [](json& c) { c["initialInventory"].push_back("yacht"); },
         {"bad.json: initialInventory: unknown item \"yacht\""}},
        {"an item reusing a currency's key",
         [](json& c) { c["items"].push_back({{"key", "coins"}, {"name", "Coin statue"}}); },
         {"bad.json: coins: duplicate key (already used by a currency)"}},
        {"two transactions with one key", [](json& c) { c["transactions"].push_back(c["transactions"][0]); },
         {"bad.json: buy: duplicate key (already used by a transaction)"}},
        {"a currency listed twice in one cost", [&](json& c) { c["transactions"][0]["costs"]["currencies"].push_back(cost(c)); },
         {"bad.json: buy: costs: currency \"coins\" is listed twice"}},
        {"negative amount", [&](json& c) { cost(c)["amount"] = -5; },
         {"bad.json: buy: costs: \"amount\" must not be negative (-5)"}},
        {"negative initial balance", [](json& c) { c["currencies"][0]["initial"] = -1; },
         {"bad.json: coins: \"initial\" must not be negative (-1)"}},
        {"initial balance above the maximum", [](json& c) { c["currencies"][0]["initial"] = 1001; },
         {"bad.json: coins: \"initial\" 1001 is above \"max\" 1000"}},
        {"amount beyond 64 bits", [&](json& c) { cost(c)["amount"] = 9223372036854775808ull; },
         {"bad.json: buy: costs: \"amount\" is out of range (9223372036854775808)"}},
        // Each item given is an inventory entry: a hundred billion of them would fill memory.
        {"item reward beyond what a purchase gives",
         [](json& c) { c["transactions"][0]["rewards"]["items"][0]["amount"] = 100000000000ll; },
         {"bad.json: buy: rewards: item \"amount\" 100000000000 is above 1000"}},
        {"item cost beyond what a purchase takes",
         [](json& c) { c["transactions"][0]["costs"]["items"] = json::parse(R"([{"key": "raft", "amount": 1001}])"); },
         {"bad.json: buy: costs: item \"amount\" 1001 is above 1000"}},
        {"price above the most a wallet holds", [&](json& c) { cost(c)["amount"] = 1001; },
         {"bad.json: buy: costs: currency \"coins\" amount 1001 is above its \"max\" 1000"}},
        {"prize above the most a wallet holds",
         [](json& c) { c["transactions"][0]["rewards"]["currencies"] = json::parse(R"([{"key": "coins", "amount": 5000}])"); },
         {"bad.json: buy: rewards: currency \"coins\" amount 5000 is above its \"max\" 1000"}},
        {"missing name", [](json& c) { c["items"][0].erase("name"); }, {"bad.json: raft: missing field \"name\""}},
        {"missing key, reported by position", [](json& c) { c["items"][0].erase("key"); },
         // The initial raft now names an item that no longer exists.
         {"bad.json: items[0]: missing field \"key\"", "bad.json: initialInventory: unknown item \"raft\"",
          "bad.json: buy: rewards: unknown item \"raft\""}},
        {"missing amount", [&](json& c) { cost(c).erase("amount"); },
         {"bad.json: buy: costs: missing field \"amount\""}},
        {"missing currencies", [](json& c) { c.erase("currencies"); c.erase("transactions"); },
         {"bad.json: catalog: missing field \"currencies\""}},
        {"name of the wrong type", [](json& c) { c["items"][0]["name"] = 5; },
         {"bad.json: raft: \"name\" must be a string, not a whole number"}},
        {"fractional amount", [&](json& c) { cost(c)["amount"] = 2.5; },
         {"bad.json: buy: costs: \"amount\" must be a whole number, not a number with a fraction"}},
        {"tags not a list", [](json& c) { c["items"][0]["tags"] = "boat"; },
         {"bad.json: raft: \"tags\" must be an array, not string"}},
        {"asset that is not text", [](json& c) { c["items"][0]["assets"]["icon"] = true; },
         {"bad.json: raft: asset \"icon\" must be a string, not boolean"}},
        {"misspelt field", [](json& c) { c["currencies"][0]["intial"] = 3; },
         {"bad.json: coins: unknown field \"intial\""}},
        {"another format", [](json& c) { c["format"] = 2; },
         {"bad.json: catalog: unsupported \"format\" 2 (this game reads 1)"}},
        {"not an object", [](json& c) { c = json::array(); }, {"bad.json: catalog: must be a JSON object, not array"}},
        {"several problems at once",
         [&](json& c) {
             // The mistakes are made in the reverse of the order in which they are reported, so
             // the order comes from the checks and not from the edits. The raft keeps its key, so
             // the reward and the initial inventory still find it and its bad name leads to no
             // further problem.
             cost(c)["key"] = "rubies";
             c["items"][0]["name"] = nullptr;
             c["currencies"][0]["max"] = "lots";
         },
         {"bad.json: coins: \"max\" must be a whole number, not string",
          "bad.json: raft: \"name\" must be a string, not null", "bad.json: buy: costs: unknown currency \"rubies\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that no case sees the damage of an earlier one.
        json spoiled = valid;
        c.spoil(spoiled);
        std::vector<std::string> problems;
        EXPECT_EQ(Catalog::Parse(spoiled.dump(), "bad.json", &problems), std::nullopt);
        // The match is on the full list: a missing problem, an extra one or a different order
        // fails the case.
        EXPECT_THAT(problems, ElementsAreArray(c.problems));
    }
}

TEST_F(CatalogTest, TextThatIsNotJsonAndAMissingFileAreReported) {
    std::vector<std::string> problems;
    EXPECT_EQ(Catalog::Parse(R"({"currencies": [ {"key": "coins")", "bad.json", &problems), std::nullopt);
    // The text in the brackets comes from the JSON parser, so just the start of the message is
    // fixed here.
    EXPECT_THAT(problems, ElementsAre(StartsWith("bad.json: catalog: not JSON (")));
    // Parser failures of every kind are problems of the file, never a crash.
    for (const std::string& text : {std::string(R"({"format": 1, "currencies": [{"key": "c", "initial": 5e1206}]})"),
                                   std::string(1000000, '[') + std::string(1000000, ']')}) {
        // The list is used again and each check expects exactly one problem, so the earlier ones
        // are cleared first. The two texts are a number too large for a double and a million
        // nested arrays. The second is well formed, with each bracket closed, and must still be
        // refused with a message.
        problems.clear();
        EXPECT_EQ(Catalog::Parse(text, "bad.json", &problems), std::nullopt);
        EXPECT_THAT(problems, ElementsAre(StartsWith("bad.json: catalog: not JSON (")));
    }
    const wl::test::TempFolder folder;
    // One byte over the limit. Spaces alone are not JSON either, so the message shows that the
    // size is what the file is refused for.
    std::ofstream(folder.path() / "big.json") << std::string(Catalog::MAX_BYTES + 1, ' ');
    problems.clear();
    EXPECT_EQ(Catalog::LoadFile(folder.path() / "big.json", &problems), std::nullopt);
    EXPECT_THAT(problems, ElementsAre(HasSubstr("larger than the")));

    problems.clear();
    // A file is named in its problems by the path it was loaded from, where Parse uses the name it
    // is given.
    EXPECT_EQ(Catalog::LoadFile("/nonexistent/catalog.json", &problems), std::nullopt);
    EXPECT_THAT(problems, ElementsAre(StartsWith("/nonexistent/catalog.json: catalog: could not read")));
}

}  // namespace
