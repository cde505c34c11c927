#pragma once
// The game's economy catalog (assets/catalog.json): currencies, item
// definitions, shop transactions and the inventory a new player starts with.
// Loaded once and read-only afterwards.
//
// The file is one JSON object; every key is unique across the whole catalog:
//   { "format": 1,
//     "currencies": [ { "key": "coins", "name": "Coins", "initial": 0, "max": 999999999 } ],
//     "items": [ { "key": "raft", "name": "Raft", "tags": ["boat"],
//                  "assets": { "model": "boat-raft", "icon": "raft" } } ],
//     "transactions": [ { "key": "buy-canoe", "name": "Canoe", "tags": ["shop"],
//                         "costs":   { "currencies": [ { "key": "coins", "amount": 500 } ] },
//                         "rewards": { "items":      [ { "key": "canoe", "amount": 1 } ] },
//                         "assets": { "icon": "canoe" } } ],
//     "initialInventory": [ "raft" ] }
// "key", "name" and exchange "amount"s are required; "initial" defaults to 0,
// "max" to none, everything else to empty. Amounts are whole numbers >= 0 that
// fit in 64 bits; an item amount is at most MAX_ITEM_AMOUNT and a currency
// amount at most that currency's "max".
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/economy/CurrencyDefinition.h"
#include "kit/economy/ItemDefinition.h"
#include "kit/economy/TransactionDefinition.h"

namespace wl::economy {

class Catalog {
public:
    static constexpr int FORMAT = 1;

    // Far above any catalog a designer writes.
    static constexpr std::uintmax_t MAX_BYTES = 8 * 1024 * 1024;
    // Every item a purchase gives is an inventory entry and a line of the
    // save: far more than any purchase gives or takes, far less than memory holds.
    static constexpr std::int64_t MAX_ITEM_AMOUNT = 1000;

    // The catalog, or nullopt with every problem found appended to *problems
    // as "<file>: <key>: <problem>" (the entry's position when it has no key).
    // A file that is not JSON, nests too deep or is over MAX_BYTES is one problem.
    static std::optional<Catalog> LoadFile(const std::filesystem::path& file, std::vector<std::string>* problems);
    // The same from text; `source` stands in for the file name in problems.
    static std::optional<Catalog> Parse(std::string_view text, std::string_view source,
                                        std::vector<std::string>* problems);

    const std::vector<CurrencyDefinition>& currencies() const { return currencies_; }
    const std::vector<ItemDefinition>& items() const { return items_; }
    const std::vector<TransactionDefinition>& transactions() const { return transactions_; }
    // Item keys, one per instance a new player owns.
    const std::vector<std::string>& initialInventory() const { return initialInventory_; }

    // Null when there is no such key.
    const CurrencyDefinition* FindCurrency(std::string_view key) const;
    const ItemDefinition* FindItem(std::string_view key) const;
    const TransactionDefinition* FindTransaction(std::string_view key) const;

    // In catalog order.
    std::vector<const ItemDefinition*> ItemsWithTag(std::string_view tag) const;
    std::vector<const TransactionDefinition*> TransactionsWithTag(std::string_view tag) const;

private:
    // Parse without its last guard against a parser failure.
    static std::optional<Catalog> ParseUnguarded(std::string_view text, std::string_view source,
                                                 std::vector<std::string>* problems);

    std::vector<CurrencyDefinition> currencies_;
    std::vector<ItemDefinition> items_;
    std::vector<TransactionDefinition> transactions_;
    std::vector<std::string> initialInventory_;
    // Key -> position in its list.
    std::map<std::string, std::size_t, std::less<>> currencyIndex_;
    std::map<std::string, std::size_t, std::less<>> itemIndex_;
    std::map<std::string, std::size_t, std::less<>> transactionIndex_;
};

}  // namespace wl::economy
